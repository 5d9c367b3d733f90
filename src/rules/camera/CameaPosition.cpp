/*
 * Places the object relative to whichever game camera CameraMan names this frame, so it moves
 * along on a camera switch and stays put while there is none.
 */
#include "rules/camera/CameaPosition.h"

#include "engine/content/ComponentFields.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "rules/camera/CameraMan.h"

void CameaPosition::DescribeFields(engine::ComponentFields<CameaPosition>& fields) {
  fields.Field("Distance", &CameaPosition::Distance);
}

void CameaPosition::Update() {
  CameraMan* director = CameraMan::Instance();
  const engine::Camera* camera = director != nullptr ? director->GameCamera() : nullptr;
  if (camera == nullptr) return;
  const engine::Transform& view = camera->GetTransform();
  // With the camera at (0, 5, 0) looking along +z, a Distance of 10 gives (0, 5, 10).
  GetTransform().SetPosition(view.Position() + view.Forward() * Distance);
}
