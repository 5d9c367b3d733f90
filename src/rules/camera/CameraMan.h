#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "rules/framework/Singleton.h"

namespace engine {
template <class T>
class ComponentFields;
class Camera;
class SceneObject;
}  // namespace engine

// Owns the camera that shows the game: it keeps the active game camera at a fixed
// offset from the point the road machine reports every frame, and switches between
// the starting camera and the scene's alternative cameras. It only ever moves
// cameras; their rotation and settings are the scene's.
class CameraMan final : public Tools::Singleton<CameraMan> {
 public:
  static constexpr std::string_view kQualifiedName = "CameraMan";

  enum class Mode { follow = 0, rewind = 1, rewindBack = 2, cars = 3, idle = 4 };

  engine::Camera* GameCamera() const { return _gameCamera.Get(); }
  // Replaces the game camera without activating or deactivating anything.
  void SetGameCamera(engine::Camera* camera) { _gameCamera = camera; }
  // The tracked point; it keeps its value until written again.
  void SetPosition(engine::Vec3 position) { _position = position; }

  // Follows o from here on, at the offset the camera has from it now.
  void Follow(engine::SceneObject* o);
  // Back to the starting camera at its starting position.
  void Reset();
  // Makes custom camera `index` the game camera; an index out of range is refused.
  void SetCamera(int index);

  // Scene data: the alternative cameras (the list may be empty).
  void SetCustomCams(std::vector<engine::Ref<engine::Camera>> cameras) { _customCams = std::move(cameras); }

  void Awake() override;
  void Update() override;

  static void DescribeFields(engine::ComponentFields<CameraMan>& fields);

 private:
  static void SetCameraActive(engine::Camera* camera, bool active);

  engine::Ref<engine::Camera> _gameCamera;
  std::vector<engine::Ref<engine::Camera>> _customCams;
  engine::Ref<engine::SceneObject> _followObject;
  engine::Vec3 _look{0.0f};
  engine::Vec3 _position{0.0f};
  Mode _mode = Mode::follow;
  engine::Vec3 _baseCameraPosition{0.0f};
  engine::Ref<engine::Camera> _mainCamera;
};
