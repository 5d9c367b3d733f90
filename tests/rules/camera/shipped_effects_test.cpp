// The shipped game uses the effect components where a player sees them: the chase
// lights on the machine's back (UVOffset, run on by UVOffsetDrive) and the dust motes
// kept in front of the camera (CameaPosition). Booted from content/, played by the bot.
#include <gtest/gtest.h>

#include <set>

#include "ShippedPlay.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "rules/camera/CameaPosition.h"
#include "rules/camera/CameraMan.h"
#include "rules/camera/UVOffset.h"

namespace {

using shipped_play::ShippedPlay;

TEST(ShippedEffects, TheChaseLightsRunAlongTheMachineWhileItDrives) {
  ShippedPlay play;
  ASSERT_TRUE(play.Booted());
  for (int frame = 0; frame < 120; ++frame) play.Frame(1.0 / 60.0);  // the level is built, the run under way
  std::vector<UVOffset*> lamps = play.Session().GetEngine().GetScene().FindObjectsOfType<UVOffset>();
  ASSERT_EQ(lamps.size(), 5u) << "five lamps on the machine's back";
  // Which lamp shows the palette's first (bright) colour, frame by frame.
  std::set<int> lit;
  std::set<float> offsets;
  for (int frame = 0; frame < 150; ++frame) {
    play.Frame(1.0 / 60.0);
    for (std::size_t i = 0; i < lamps.size(); ++i) {
      const engine::MeshRenderer* renderer = lamps[i]->_renderer.Get();
      ASSERT_NE(renderer, nullptr);
      // No tiling: the whole lamp takes the one texel at its offset.
      const engine::Vec4 st = renderer->TextureTransform();
      EXPECT_EQ(st.x, 0.0f);
      EXPECT_EQ(st.y, 0.0f);
      offsets.insert(st.z);
      if (st.z < 0.2f) lit.insert(static_cast<int>(i));
    }
  }
  EXPECT_GT(offsets.size(), 50u) << "the offsets run on";
  EXPECT_EQ(lit.size(), 5u) << "the light has passed every lamp in 2.5 s";
}

TEST(ShippedEffects, TheMotesKeepInFrontOfTheCameraAsItFollowsTheMachine) {
  ShippedPlay play;
  ASSERT_TRUE(play.Booted());
  engine::Scene& scene = play.Session().GetEngine().GetScene();
  CameaPosition* motes = scene.FindObjectOfType<CameaPosition>();
  ASSERT_NE(motes, nullptr);
  ASSERT_GT(motes->Distance, 0.0f);
  for (int frame = 0; frame < 120; ++frame) play.Frame(1.0 / 60.0);
  const float startZ = motes->GetTransform().Position().z;
  for (int frame = 0; frame < 120; ++frame) play.Frame(1.0 / 60.0);
  const engine::Camera* camera = CameraMan::Instance()->GameCamera();
  ASSERT_NE(camera, nullptr);
  const engine::Transform& view = camera->GetTransform();
  const engine::Vec3 expected = view.Position() + view.Forward() * motes->Distance;
  EXPECT_NEAR(glm::length(motes->GetTransform().Position() - expected), 0.0f, 0.05f);
  // Two seconds of the run: the camera, and the motes with it, went on down the road.
  EXPECT_GT(motes->GetTransform().Position().z - startZ, 10.0f);
}

}  // namespace
