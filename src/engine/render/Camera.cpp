/*
 * Computes a camera's matrices and converts between screen pixels and world space, and picks the
 * main camera. Cameras enter a shared list in Awake and leave it in the destructor; Main searches
 * that list. Projection and screen mappings share the same half-height and aspect, so a change to
 * one must be matched in the others. The render offset enters only RenderViewMatrix.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/content/ComponentFields.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
// Every awake camera of every running engine, in the order they woke; a camera leaves
// the list when it is deleted.
std::vector<Camera*>& AwakeCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

void Camera::DescribeFields(ComponentFields<Camera>& fields) {
  fields.Field("orthographic", &Camera::SetOrthographic);
  fields.Field("fieldOfView", &Camera::SetFieldOfView);
  fields.Field("orthographicSize", &Camera::SetOrthographicSize);
  // Written directly, because SetClipPlanes judges the two planes as a pair. The check below tests
  // them together.
  fields.Field("nearClip", &Camera::near_);
  fields.Field("farClip", &Camera::far_);
  fields.Field("main", &Camera::SetMainFlagged);
  fields.Check([](const Camera& camera, ComponentCheck& out) {
    if (!(camera.near_ > 0.0f)) out.Fail("nearClip", "expected a number above 0");
    if (!(camera.far_ > camera.near_)) out.Fail("farClip", "expected a number above nearClip");
  });
}

Camera::~Camera() {
  if (listed_) std::erase(AwakeCameras(), this);
}

void Camera::Awake() {
  // A second Awake must not list the camera twice, as the flag also tells the destructor whether
  // there is anything to erase.
  if (listed_) return;
  listed_ = true;
  AwakeCameras().push_back(this);
}

void Camera::SetFieldOfView(float degrees) {
  // At 180 degrees the tangent of the half angle blows up, hence the clamp: 200 becomes 179. A
  // value that is not finite leaves the old one.
  if (std::isfinite(degrees)) fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetOrthographicSize(float size) {
  if (size > 0.0f && std::isfinite(size)) orthographicSize_ = size;
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
  // Both planes change or neither does, so near stays below far.
  if (!(nearClip > 0.0f) || !(farClip > nearClip) || !std::isfinite(farClip)) return;
  near_ = nearClip;
  far_ = farClip;
}

bool Camera::IsActive() const { return Object().ActiveInHierarchy() && !Object().IsBeingDestroyed(); }

Vec2 Camera::ScreenSize() const {
  Engine* engine = Engine::CurrentOrNull();
  // Without an engine the screen counts as 1 by 1, which gives an aspect of 1.
  if (engine == nullptr) return Vec2(1.0f);
  const engine::ScreenSize& screen = engine->Screen();
  // A zero-sized window (minimised) must not divide by zero.
  return Vec2(static_cast<float>(std::max(screen.width, 1)), static_cast<float>(std::max(screen.height, 1)));
}

float Camera::Aspect() const {
  const Vec2 size = ScreenSize();
  return size.x / size.y;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& transform = GetTransform();
  // Built from position and rotation only, so the object's scale does not distort the view.
  const Mat4 pose =
      glm::translate(Mat4(1.0f), transform.Position()) * glm::mat4_cast(glm::normalize(transform.Rotation()));
  return glm::inverse(pose);
}

void Camera::SetRenderOffset(Vec3 offset) {
  // A broken offset would blank the picture; none is better.
  renderOffset_ = std::isfinite(offset.x) && std::isfinite(offset.y) && std::isfinite(offset.z) ? offset : Vec3(0.0f);
}

Mat4 Camera::RenderViewMatrix() const {
  // The pose moved along its own axes: the inverse puts the offset first.
  return glm::translate(Mat4(1.0f), -renderOffset_) * ViewMatrix();
}

Mat4 Camera::ProjectionMatrix() const {
  const float aspect = Aspect();
  if (orthographic_) {
    // Half extents: size 5 at aspect 2 shows 20 by 10 world units.
    const float h = orthographicSize_, w = orthographicSize_ * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, near_, far_);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect, near_, far_);
}

// The screen mappings are worked out in camera space rather than through the inverse of
// the projection, which keeps them exact far down the road.
Vec3 Camera::ToCameraSpace(Vec2 screen, float depth) const {
  // On an 800 by 600 screen with a 90 degree field of view, pixel (800, 300) at depth 10 maps to
  // (1, 0), the half height is 10, and the result is (13.33, 0, 10).
  const Vec2 ndc = screen / ScreenSize() * 2.0f - 1.0f;
  const float halfHeight = orthographic_ ? orthographicSize_ : std::tan(glm::radians(fieldOfView_) * 0.5f) * depth;
  return Vec3(ndc.x * halfHeight * Aspect(), ndc.y * halfHeight, depth);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Transform& transform = GetTransform();
  const Vec3 local = glm::inverse(glm::normalize(transform.Rotation())) * (world - transform.Position());
  float halfHeight = orthographicSize_;
  if (!orthographic_) {
    // Keeps a point in the camera's own plane from dividing by zero. Points behind the camera keep
    // their negative depth, so x and y come out mirrored and the returned z is negative.
    const float depth = std::abs(local.z) > 1e-12f ? local.z : 1e-12f;
    halfHeight = std::tan(glm::radians(fieldOfView_) * 0.5f) * depth;
  }
  const Vec2 ndc(local.x / (halfHeight * Aspect()), local.y / halfHeight);
  return Vec3((ndc + 1.0f) * 0.5f * ScreenSize(), local.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Transform& transform = GetTransform();
  return transform.Position() + glm::normalize(transform.Rotation()) * ToCameraSpace(Vec2(screen), screen.z);
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
  const Transform& transform = GetTransform();
  const Quat rotation = glm::normalize(transform.Rotation());
  const Vec3 onNear = ToCameraSpace(Vec2(screen), near_);
  // Camera space has the eye at its origin, so in perspective the point on the near plane is also
  // the ray's direction. Orthographic rays all run parallel to the forward axis.
  const Vec3 direction = orthographic_ ? Vec3(0, 0, 1) : glm::normalize(onNear);
  return Ray{transform.Position() + rotation * onNear, rotation * direction};
}

Camera* Camera::Main() {
  Engine* engine = Engine::CurrentOrNull();
  if (engine == nullptr) return nullptr;
  const Scene* scene = &engine->GetScene();
  Camera* firstActive = nullptr;
  for (Camera* camera : AwakeCameras()) {
    // The list spans engines, so cameras of other scenes are passed over.
    if (&camera->Object().GetScene() != scene || !camera->IsActive()) continue;
    if (camera->main_) return camera;
    // Only remembered as a fallback, since a flagged camera may still follow.
    if (firstActive == nullptr) firstActive = camera;
  }
  return firstActive;
}

}  // namespace engine
