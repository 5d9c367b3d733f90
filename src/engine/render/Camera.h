#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class ComponentFields;

// A camera on a scene object: it looks along its transform's +z with +y up (+x to the
// right on screen). It is active while its object is active in the hierarchy; the
// renderer draws through the main camera. Screen points are pixels with the origin at
// the bottom-left of the engine's screen (Engine::Screen()); their z is the distance
// in front of the camera along its forward axis.
class Camera final : public Component {
 public:
  ~Camera() override;

  bool IsOrthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  // Vertical field of view in degrees (perspective), kept within 1..179.
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  // Half the view's height in world units (orthographic); must be positive.
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size);
  float NearClip() const { return near_; }
  float FarClip() const { return far_; }
  // Refused unless 0 < near < far.
  void SetClipPlanes(float nearClip, float farClip);
  // Flagged as the scene's main camera (see Main()).
  bool IsMainFlagged() const { return main_; }
  void SetMainFlagged(bool main) { main_ = main; }

  bool IsActive() const;
  // Width over height of the screen.
  float Aspect() const;

  // World to camera space (x right, y up, z forward), and camera space to clip space
  // (OpenGL's -1..1 depth range, larger z farther).
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;

  // A shift of the drawn picture alone, in the camera's own axes (x right, y up,
  // z forward): a screen shake moves what the player sees, while the transform, the
  // view matrix, screen points and rays (all the game reads) stay where they are.
  Vec3 RenderOffset() const { return renderOffset_; }
  void SetRenderOffset(Vec3 offset);
  // The view the renderer draws with: ViewMatrix moved by the render offset.
  Mat4 RenderViewMatrix() const;

  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The point at screen (x, y) and distance z in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // The ray from the near plane through screen (x, y); z is ignored.
  Ray ScreenPointToRay(Vec3 screen) const;

  // The running scene's main camera: the first active camera flagged main, else the
  // first active camera (in the order they woke), else nullptr.
  static Camera* Main();

  void Awake() override;

  static void DescribeFields(ComponentFields<Camera>& fields);

 private:
  Vec2 ScreenSize() const;
  // Screen (x, y) at depth z, in camera space.
  Vec3 ToCameraSpace(Vec2 screen, float depth) const;

  bool orthographic_ = false;
  float fieldOfView_ = 60.0f;
  float orthographicSize_ = 5.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  bool main_ = false;
  Vec3 renderOffset_{0.0f};
  bool listed_ = false;
};

}  // namespace engine
