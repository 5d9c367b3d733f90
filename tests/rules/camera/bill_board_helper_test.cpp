/*
 * Checks that an object with the billboard helper takes the world rotation of the game camera
 * while its position and scale stay its own. The fixture wires a camera into the director and
 * hangs a glow under a turned car. Each test then moves, replaces or removes the camera and steps
 * the world, since the turn is compared only after a frame.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/render/Camera.h"
#include "rules/camera/BillBoardHelper.h"
#include "rules/camera/CameraMan.h"

namespace {

using engine::Euler;
using engine::Vec3;

// Rotations compared as what they do to the axes (q and -q are one rotation).
void ExpectSameTurn(engine::Quat a, engine::Quat b) { EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f); }

class BillBoardHelperTest : public ::testing::Test {
 protected:
  BillBoardHelperTest() {
    // Objects made while this scope lives are wired before they wake, so the director has its
    // camera by then.
    engine::Scene::ConstructionScope building(world.GetScene());
    camera = &world.CreateWith<engine::Camera>("GameCamera");
    camera->GetTransform().SetPosition({0, 14, -8});
    camera->GetTransform().SetRotation(Euler({34, 0, 0}));
    director = &world.CreateWith<CameraMan>("CameraMan");
    director->SetGameCamera(camera);
    // A glow under a turned, scaled parent, as on a car.
    engine::SceneObject& car = world.Create("Car");
    car.GetTransform().SetPosition({2, 0, 20});
    car.GetTransform().SetRotation(Euler({0, 30, 0}));
    glow = &world.Create("Glow", &car);
    // This offset is in the car's turned space: with the car at (2, 0, 20) and 30 degrees of yaw,
    // the glow stands near (3.43, 0.6, 21.48) in the world.
    glow->GetTransform().SetLocalPosition({0.5f, 0.6f, 2});
    glow->GetTransform().SetLocalScale(Vec3(0.4f));
    glow->AddComponent<BillBoardHelper>();
  }

  testing_support::TestWorld world;
  engine::Camera* camera = nullptr;
  CameraMan* director = nullptr;
  engine::SceneObject* glow = nullptr;
};

TEST_F(BillBoardHelperTest, TurnsWithTheCameraAndStaysWhereItIs) {
  const Vec3 at = glow->GetTransform().Position();
  world.Step();
  ExpectSameTurn(glow->GetTransform().Rotation(), camera->GetTransform().Rotation());
  camera->GetTransform().SetPosition({5, 20, 40});
  world.Step();
  EXPECT_NEAR(glm::distance(glow->GetTransform().Position(), at), 0.0f, 1e-5f) << "the camera moved, not the glow";
  camera->GetTransform().SetRotation(Euler({60, -20, 5}));
  world.Step();
  ExpectSameTurn(glow->GetTransform().Rotation(), camera->GetTransform().Rotation());
  EXPECT_NEAR(glm::distance(glow->GetTransform().Position(), at), 0.0f, 1e-5f);
  EXPECT_EQ(glow->GetTransform().LocalScale(), Vec3(0.4f));
}

TEST_F(BillBoardHelperTest, FollowsWhicheverCameraIsTheGameCamera) {
  engine::Camera& top = world.CreateWith<engine::Camera>("Top");
  top.GetTransform().SetRotation(Euler({90, 0, 0}));
  // The switch comes after construction, so a helper that held on to the first camera would show
  // its 34 degree tilt instead of 90.
  director->SetGameCamera(&top);
  world.Step();
  ExpectSameTurn(glow->GetTransform().Rotation(), top.GetTransform().Rotation());
}

TEST_F(BillBoardHelperTest, WithoutAGameCameraItKeepsItsTurn) {
  const engine::Quat before = glow->GetTransform().Rotation();
  director->SetGameCamera(nullptr);
  world.Step(2);
  ExpectSameTurn(glow->GetTransform().Rotation(), before);
}

}  // namespace
