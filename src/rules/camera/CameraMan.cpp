/*
 * Moves the current game camera so that it trails a point written from outside. Awake notes the
 * starting camera and its position, which Reset later returns to, so Awake must have run first.
 * Follow fixes the offset once, and Update subtracts it from the latest point. Switching cameras
 * leaves that offset as it is, so a custom camera is placed with the offset taken at the last
 * Follow.
 */
#include "rules/camera/CameraMan.h"

#include "engine/content/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

void CameraMan::DescribeFields(engine::ComponentFields<CameraMan>& fields) {
  fields.Field("_gameCamera", &CameraMan::_gameCamera).Required();
  fields.Field("_customCams", &CameraMan::_customCams);
}

void CameraMan::SetCameraActive(engine::Camera* camera, bool active) {
  if (camera != nullptr) camera->Object().SetActive(active);
}

void CameraMan::Awake() {
  engine::Camera* camera = _gameCamera.Get();
  if (camera == nullptr) {
    engine::Log::Error("CameraMan: the scene gives it no game camera");
    return;
  }
  _baseCameraPosition = camera->GetTransform().Position();
  _mainCamera = camera;
  for (const engine::Ref<engine::Camera>& custom : _customCams) SetCameraActive(custom.Get(), false);
}

void CameraMan::Follow(engine::SceneObject* o) {
  if (o == nullptr) return;
  _followObject = o;
  const engine::Camera* camera = _gameCamera.Get();
  const engine::Vec3 cameraPosition = camera != nullptr ? camera->GetTransform().Position() : engine::Vec3(0.0f);
  // Object at (0, 0, 10) and camera at (0, 8, 4) give (0, -8, 6); once the point reads (0, 0, 20),
  // Update puts the camera at (0, 8, 14).
  _look = o->GetTransform().Position() - cameraPosition;
  _mode = Mode::follow;
}

void CameraMan::Reset() {
  engine::Camera* old = _gameCamera.Get();
  _gameCamera = _mainCamera;
  engine::Camera* main = _mainCamera.Get();
  if (main != nullptr) main->GetTransform().SetPosition(_baseCameraPosition);
  // Old first: when old is the starting camera it ends up active.
  SetCameraActive(old, false);
  SetCameraActive(main, true);
}

void CameraMan::SetCamera(int index) {
  if (index < 0 || index >= static_cast<int>(_customCams.size())) return;
  engine::Camera* next = _customCams[static_cast<std::size_t>(index)].Get();
  if (next == nullptr) return;
  engine::Camera* old = _gameCamera.Get();
  _gameCamera = next;
  // The old camera goes off before the new one comes on, so choosing the camera already in use
  // leaves it active.
  SetCameraActive(old, false);
  SetCameraActive(next, true);
}

void CameraMan::Update() {
  engine::Camera* camera = _gameCamera.Get();
  // The followed object only has to exist: its own position is not read here, the point comes from
  // SetPosition.
  if (_mode != Mode::follow || !_followObject || camera == nullptr) return;
  camera->GetTransform().SetPosition(_position - _look);
}
