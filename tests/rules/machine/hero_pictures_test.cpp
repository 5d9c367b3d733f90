// The character drawn on a phone-shaped screen (390 x 844): fat and slim read
// differently, the hat sits on his head, and the jump and the rag doll are in view.
// The pictures land in render-shots/ (hero_*.png).
#include <gtest/gtest.h>

#include "PictureRun.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "rules/machine/Hero.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using picture_run::PictureRun;
using render_fixture::OffscreenRenderer;

constexpr int kWidth = 390, kHeight = 844;

// The blue boiler suit, lit or in shade.
bool IsSuit(engine::Color c) { return c.b > 0.3f && c.b > c.r * 1.6f && c.b > c.g * 1.15f; }
bool IsHat(engine::Color c) { return c.r > 0.55f && c.g > c.r * 0.72f && c.b < c.g * 0.45f; }

// Pixels of a colour in a square around a screen point.
template <class Test>
int CountAround(const engine::RgbaImage& picture, Vec2 centre, int half, Test test) {
  int count = 0;
  for (int dy = -half; dy <= half; ++dy)
    for (int dx = -half; dx <= half; ++dx) {
      const int x = static_cast<int>(centre.x) + dx, y = static_cast<int>(centre.y) + dy;
      if (x >= 0 && y >= 0 && x < picture.width && y < picture.height) count += test(picture.At(x, y)) ? 1 : 0;
    }
  return count;
}

Vec2 OnScreen(Vec3 world) {
  const Vec3 p = engine::Camera::Main()->WorldToScreenPoint(world);
  return {p.x, p.y};
}

engine::Transform& Bone(Hero& hero, engine::HumanBodyBones bone) {
  return *hero._body->Object().GetComponent<engine::Animator>()->GetBoneTransform(bone);
}

TEST(HeroPictures, FatAndSlimDifferOnScreenAndTheHatStaysOnHisHead) {
  PictureRun run(R"({ "Length": 60, "_values": [4], "SkipRows": 4 })", kWidth, kHeight);
  ASSERT_TRUE(run.Ready());
  OffscreenRenderer& view = run.View();
  run.Tap();
  run.Step(60);
  Hero& hero = *run.TheMachine()._hero.Get();
  int suits[3] = {};
  const float progress[3] = {0.0f, 0.5f, 1.0f};
  const char* names[3] = {"hero_progress_0", "hero_progress_half", "hero_progress_1"};
  for (int i = 0; i < 3; ++i) {
    hero.SetFat(progress[i]);
    run.Step(39);
    view.Attach(true);
    run.Step();
    view.Attach(false);
    const engine::RgbaImage picture = view.Capture(names[i]);
    // The suit seen around his middle: more of it when he is fat.
    suits[i] = CountAround(picture, OnScreen(Bone(hero, engine::HumanBodyBones::Spine).Position()), 60, IsSuit);
    // The hat: its colour just above the head's centre on screen.
    const Vec2 top = OnScreen(Bone(hero, engine::HumanBodyBones::Head).Position() + Vec3(0, 1.0f, 0));
    EXPECT_GT(CountAround(picture, top, 8, IsHat), 60) << names[i] << ": the hat on his head";
  }
  EXPECT_GT(suits[0], suits[2] * 13 / 10) << "fat " << suits[0] << " px, slim " << suits[2] << " px";
  EXPECT_GT(suits[0], suits[1]);
  EXPECT_GT(suits[1], suits[2]);
}

TEST(HeroPictures, TheJumpAndTheFallAreInViewAndTheRagDollRestsOnTheRoad) {
  for (const bool won : {true, false}) {
    PictureRun run(won ? run_fixture::kShortRoadWon : run_fixture::kShortRoadLost, kWidth, kHeight);
    ASSERT_TRUE(run.Ready());
    OffscreenRenderer& view = run.View();
    run.Tap();
    run.RunToFinish();
    run.Step(won ? 30 : 20);
    view.Attach(true);
    run.Step();
    view.Attach(false);
    const engine::RgbaImage picture = view.Capture(won ? "hero_mid_jump" : "hero_falling");
    Hero& hero = *run.TheMachine()._hero.Get();
    // Mid-jump and mid-fall his hat is where the rig says his head is.
    const Vec2 at = OnScreen(Bone(hero, engine::HumanBodyBones::Head).Position() + Vec3(0, 1.0f, 0));
    EXPECT_GT(at.x, 0.0f);
    EXPECT_LT(at.x, kWidth);
    EXPECT_GT(at.y, 0.0f);
    EXPECT_LT(at.y, kHeight);
    if (won) {
      EXPECT_GT(CountAround(picture, at, 12, IsHat), 60) << "mid-jump";
      continue;
    }

    // At rest, seen from above the machine (the end screen hidden): he lies on the road.
    run.Step(150);
    if (engine::SceneObject* canvas = run.Session().GetEngine().GetScene().Find("Canvas")) canvas->SetActive(false);
    engine::Transform& camera = engine::Camera::Main()->GetTransform();
    const Vec3 hips = Bone(hero, engine::HumanBodyBones::Hips).Position();
    camera.SetPosition(hips + Vec3(4.5f, 9, -7));
    camera.SetRotation(glm::quatLookAtLH(glm::normalize(hips - camera.Position()), Vec3(0, 1, 0)));
    view.DrawNow();
    const engine::RgbaImage resting = view.Capture("hero_rag_doll");
    EXPECT_GT(CountAround(resting, OnScreen(hips), 25, IsSuit), 200) << "his body lying where his hips are";
  }
}

}  // namespace
