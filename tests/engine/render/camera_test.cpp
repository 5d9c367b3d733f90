/*
 * Checks how cameras turn world points into pixels and pixels into rays, which camera counts as
 * the main one, and how settings out of range are handled. The fixture sets a 1080 by 1920 screen
 * before cameras are made, so expected pixels are plain numbers counted from the bottom left.
 * Points are also sent through the view and projection matrices, to hold picking and drawing to
 * the same result.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TestWorld.h"

namespace {

using engine::Camera;
using engine::Vec2;
using engine::Vec3;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Where the renderer's matrices put a point, in pixels.
Vec2 ThroughMatrices(const Camera& camera, Vec3 world) {
  const engine::Vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * engine::Vec4(world, 1.0f);
  // Dividing by w gives -1 to 1 across the screen, so 0 becomes 0.5 and lands on pixel (540, 960).
  // The size is the fixture's and does not follow a later change of screen.
  return (Vec2(clip) / clip.w + 1.0f) * 0.5f * Vec2(1080, 1920);
}

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() { world.GetEngine().Screen() = {1080, 1920}; }
  Camera& Make(const char* name, Vec3 position = Vec3(0)) {
    Camera& camera = world.CreateWith<Camera>(name);
    camera.GetTransform().SetPosition(position);
    return camera;
  }
  testing_support::TestWorld world;
};

TEST_F(CameraTest, PerspectiveMapsTheViewOntoThePortraitScreen) {
  Camera& camera = Make("cam", Vec3(0, 0, -10));
  // Straight ahead is the centre; the top edge of a 60 degree view at depth 10 is the top row.
  ExpectNear(camera.WorldToScreenPoint(Vec3(0, 0, 0)), Vec3(540, 960, 10));
  // Half of the 60 degree view is 30, so the top edge at depth 10 is about 5.77 up; the side edge
  // is that times the aspect, about 3.25.
  const float top = std::tan(glm::radians(30.0f)) * 10.0f;
  ExpectNear(camera.WorldToScreenPoint(Vec3(0, top, 0)), Vec3(540, 1920, 10));
  ExpectNear(camera.WorldToScreenPoint(Vec3(-top * 1080.0f / 1920.0f, -top, 0)), Vec3(0, 0, 10));

  // The ray through a pixel starts on the near plane and passes through what that pixel shows.
  const Vec3 target(1.5f, -2.0f, 5.0f);
  // The z of a screen point is its depth along the view, 15 here, and turning the pixel back into
  // a world point needs it.
  const Vec3 pixel = camera.WorldToScreenPoint(target);
  const engine::Ray ray = camera.ScreenPointToRay(Vec3(pixel.x, pixel.y, 0));
  EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
  const float along = glm::dot(target - ray.origin, ray.direction);
  ExpectNear(ray.GetPoint(along), target);
  // The near distance is measured along the view axis. Along a slanted ray the start lies farther
  // from the camera.
  EXPECT_NEAR(glm::dot(ray.origin - camera.GetTransform().Position(), Vec3(0, 0, 1)), camera.NearClip(), 1e-4f);
  ExpectNear(camera.ScreenToWorldPoint(pixel), target);

  // The renderer's matrices agree.
  const Vec2 drawn = ThroughMatrices(camera, target);
  EXPECT_NEAR(drawn.x, pixel.x, 0.05f);
  EXPECT_NEAR(drawn.y, pixel.y, 0.05f);
}

TEST_F(CameraTest, OrthographicRaysAreParallelAndFollowTheRotation) {
  Camera& camera = Make("top", Vec3(0, 20, 0));
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(8.0f);
  camera.GetTransform().SetRotation(engine::Euler(Vec3(90, 0, 0)));  // looking straight down
  ExpectNear(camera.GetTransform().Forward(), Vec3(0, -1, 0));

  const engine::Ray centre = camera.ScreenPointToRay(Vec3(540, 960, 0));
  ExpectNear(centre.direction, Vec3(0, -1, 0));
  // The top of the screen shows 8 units along the camera's up, which is +z here.
  const engine::Ray top = camera.ScreenPointToRay(Vec3(540, 1920, 0));
  ExpectNear(top.direction, Vec3(0, -1, 0));
  ExpectNear(top.origin - centre.origin, Vec3(0, 0, 8));
  // The half width is 8 * 1080 / 1920 = 4.5 and -z is down on this screen, so the point is the
  // bottom right corner, 20 below the camera.
  ExpectNear(camera.WorldToScreenPoint(Vec3(4.5f, 0, -8)), Vec3(1080, 0, 20));
  const Vec2 drawn = ThroughMatrices(camera, Vec3(4.5f, 0, -8));
  EXPECT_NEAR(drawn.x, 1080.0f, 0.05f);
  EXPECT_NEAR(drawn.y, 0.0f, 0.05f);
}

TEST_F(CameraTest, ScreenSizeDecidesTheAspect) {
  Camera& camera = Make("cam");
  EXPECT_FLOAT_EQ(camera.Aspect(), 1080.0f / 1920.0f);
  // The same camera gives the new aspect, so it must not keep the one from before.
  world.GetEngine().Screen() = {1920, 1080};
  EXPECT_FLOAT_EQ(camera.Aspect(), 1920.0f / 1080.0f);
  // A height of 0 cannot be divided by, so the aspect falls back to 1.
  world.GetEngine().Screen() = {0, 0};  // minimised
  EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f);
}

TEST_F(CameraTest, MainIsTheFlaggedActiveCameraElseTheFirstActive) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& first = Make("first");
  Camera& second = Make("second");
  EXPECT_EQ(Camera::Main(), &first);
  second.SetMainFlagged(true);
  EXPECT_EQ(Camera::Main(), &second);
  // The flag stays set, but an inactive camera does not count.
  second.Object().SetActive(false);
  EXPECT_EQ(Camera::Main(), &first);
  first.Object().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);

  second.Object().SetActive(true);
  world.GetScene().Destroy(second.Object());
  EXPECT_EQ(Camera::Main(), nullptr) << "a camera being destroyed is not active";
  // The second camera is deleted in this step, so its reference must not be used below.
  world.Step();
  first.Object().SetActive(true);
  EXPECT_EQ(Camera::Main(), &first);
}

TEST_F(CameraTest, BadSettingsAreRefused) {
  Camera& camera = Make("cam");
  // A far plane nearer than the near one, or a near plane at 0, leaves both values as they were.
  camera.SetClipPlanes(5.0f, 1.0f);
  camera.SetClipPlanes(0.0f, 10.0f);
  EXPECT_FLOAT_EQ(camera.NearClip(), 0.3f);
  EXPECT_FLOAT_EQ(camera.FarClip(), 1000.0f);
  camera.SetOrthographicSize(-1.0f);
  EXPECT_FLOAT_EQ(camera.OrthographicSize(), 5.0f);
  // Too wide an angle is clamped instead of refused: at 180 degrees the tangent of the half angle
  // has no finite value.
  camera.SetFieldOfView(500.0f);
  EXPECT_FLOAT_EQ(camera.FieldOfView(), 179.0f);
}

}  // namespace
