#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/render/Camera.h"
#include "rules/camera/CameaPosition.h"
#include "rules/camera/CameraMan.h"

namespace {

using engine::Camera;
using engine::Vec3;

// The director as the scene gives it: a game camera behind and above the start, and
// two alternative cameras, all wired before it wakes.
class CameraManTest : public ::testing::Test {
 protected:
  CameraManTest() {
    engine::Scene::ConstructionScope building(world.GetScene());
    game = &MakeCamera("GameCamera", kBase);
    custom0 = &MakeCamera("Side", Vec3(10, 3, 0));
    custom1 = &MakeCamera("Top", Vec3(0, 30, 5));
    director = &world.CreateWith<CameraMan>("CameraMan");
    director->SetGameCamera(game);
    director->SetCustomCams({custom0, custom1});
  }
  Camera& MakeCamera(const char* name, Vec3 position) {
    Camera& camera = world.CreateWith<Camera>(name);
    camera.GetTransform().SetPosition(position);
    return camera;
  }
  static bool Active(const Camera* camera) { return camera->Object().ActiveSelf(); }
  static Vec3 At(const Camera* camera) { return camera->GetTransform().Position(); }

  static constexpr Vec3 kBase{0, 5, -10};
  testing_support::TestWorld world;
  Camera* game = nullptr;
  Camera* custom0 = nullptr;
  Camera* custom1 = nullptr;
  CameraMan* director = nullptr;
};

TEST_F(CameraManTest, CreationLeavesOnlyTheGameCameraActive) {
  EXPECT_TRUE(Active(game));
  EXPECT_FALSE(Active(custom0));
  EXPECT_FALSE(Active(custom1));
  EXPECT_EQ(Camera::Main(), game);
}

TEST_F(CameraManTest, FollowKeepsTheOffsetToTheTrackedPoint) {
  engine::SceneObject& machine = world.Create("Machine");
  machine.GetTransform().SetPosition(Vec3(0, 0, 20));
  director->SetPosition(Vec3(0, 0, 20));
  director->Follow(&machine);
  world.Step();
  EXPECT_EQ(At(game), kBase) << "Position equal to the machine's: the camera stays";
  director->SetPosition(Vec3(1.5f, 0, 27));
  world.Step(2);
  EXPECT_EQ(At(game), kBase + Vec3(1.5f, 0, 7));
  // When the machine stops writing, the camera stays where it was.
  machine.GetTransform().SetPosition(Vec3(9, 9, 9));
  world.Step(3);
  EXPECT_EQ(At(game), kBase + Vec3(1.5f, 0, 7));
}

TEST_F(CameraManTest, BeforeTheFirstWriteFollowUsesTheLastPositionWritten) {
  engine::SceneObject& machine = world.Create("Machine");
  machine.GetTransform().SetPosition(Vec3(0, 0, 20));
  director->Follow(&machine);  // nothing written yet in this run: the zero vector
  world.Step();
  EXPECT_EQ(At(game), Vec3(0) - (Vec3(0, 0, 20) - kBase));
}

TEST_F(CameraManTest, SetCameraSwitchesAndResetComesBack) {
  director->SetCamera(1);
  EXPECT_EQ(director->GameCamera(), custom1);
  EXPECT_TRUE(Active(custom1));
  EXPECT_FALSE(Active(game));
  EXPECT_FALSE(Active(custom0));
  EXPECT_EQ(Camera::Main(), custom1) << "taps now cast through the camera shown";

  // Out of range: refused, nothing changes.
  for (int bad : {2, -1, 99}) {
    director->SetCamera(bad);
    EXPECT_EQ(director->GameCamera(), custom1) << bad;
    EXPECT_TRUE(Active(custom1)) << bad;
  }

  // The followed point moves the custom camera; Reset brings back the starting camera
  // at its starting place and hides the custom one.
  engine::SceneObject& machine = world.Create("Machine");
  director->SetPosition(Vec3(0));
  director->Follow(&machine);
  director->SetPosition(Vec3(0, 0, 4));
  world.Step();
  EXPECT_EQ(At(custom1), Vec3(0, 30, 9));
  EXPECT_EQ(At(game), kBase);
  game->GetTransform().SetPosition(Vec3(7, 7, 7));
  director->Reset();
  EXPECT_EQ(director->GameCamera(), game);
  EXPECT_EQ(At(game), kBase);
  EXPECT_TRUE(Active(game));
  EXPECT_FALSE(Active(custom1));
  // Reset on the starting camera keeps it active.
  director->Reset();
  EXPECT_TRUE(Active(game));
}

TEST_F(CameraManTest, CameaPositionStaysInFrontOfTheGameCamera) {
  game->GetTransform().SetRotation(engine::Euler(Vec3(0, 90, 0)));  // looking along +x
  CameaPosition& marker = world.CreateWith<CameaPosition>("Marker");
  marker.Distance = 3.0f;
  world.Step();
  const Vec3 expected = kBase + Vec3(3, 0, 0);
  EXPECT_NEAR(marker.GetTransform().Position().x, expected.x, 1e-5f);
  EXPECT_NEAR(marker.GetTransform().Position().z, expected.z, 1e-5f);
  director->SetCamera(0);
  world.Step();
  EXPECT_NEAR(marker.GetTransform().Position().z, 3.0f, 1e-5f) << "in front of the camera shown";
}

TEST(CameraManWithoutScene, MissingGameCameraIsReportedAndHarmless) {
  testing_support::TestWorld world;
  CameraMan& director = world.CreateWith<CameraMan>("CameraMan");
  EXPECT_TRUE(world.Log().Contains("CameraMan: the scene gives it no game camera"));
  director.Reset();
  director.SetCamera(0);
  director.Follow(&world.Create("Machine"));
  world.Step();
  EXPECT_EQ(director.GameCamera(), nullptr);
}

}  // namespace
