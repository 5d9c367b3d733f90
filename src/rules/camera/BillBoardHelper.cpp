/*
 * Asks CameraMan for the game camera anew each frame, so the object follows a camera switch;
 * without a camera it keeps its last rotation.
 */
#include "rules/camera/BillBoardHelper.h"

#include "engine/scene/Transform.h"
#include "rules/camera/CameraMan.h"

void BillBoardHelper::Update() {
  CameraMan* director = CameraMan::Instance();
  const engine::Camera* camera = director != nullptr ? director->GameCamera() : nullptr;
  if (camera == nullptr) return;
  GetTransform().SetRotation(camera->GetTransform().Rotation());
}
