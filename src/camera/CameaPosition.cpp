/*
 * Places its object Distance units ahead of the game camera along its view, leaving rotation
 * alone; without a camera it stays put.
 */
#include "camera/CameaPosition.h"

#include "camera/CameraMan.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

void CameaPosition::Update() {
  CameraMan* director = CameraMan::Instance();
  const engine::Camera* camera = director != nullptr ? director->GameCamera() : nullptr;
  if (camera == nullptr) return;
  const engine::Transform& view = camera->GetTransform();
  GetTransform().SetPosition(view.Position() + view.Forward() * Distance);
}
