/*
 * Copies the game camera's rotation onto its own object at each update, and changes nothing
 * without a camera.
 */
#include "camera/BillBoardHelper.h"

#include "camera/CameraMan.h"
#include "engine/scene/Transform.h"

void BillBoardHelper::Update() {
  CameraMan* director = CameraMan::Instance();
  const engine::Camera* camera = director != nullptr ? director->GameCamera() : nullptr;
  if (camera == nullptr) return;
  GetTransform().SetRotation(camera->GetTransform().Rotation());
}
