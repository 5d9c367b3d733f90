// Every frame of a level change, drawn: from the end screen's tap until the cover has
// gone, each picture is either the cover or the next level whole (its road, its
// machine under the camera, no end panel), never the empty world between them or the
// old road under the new level's screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RenderFixture.h"
#include "RunFixture.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "rules/camera/CameraMan.h"
#include "rules/level/LevelCover.h"
#include "rules/level/UI.h"

namespace {

using engine::Color;
using render_fixture::CountNear;
using render_fixture::OffscreenRenderer;
using run_fixture::RunFixture;

constexpr int kWidth = 135, kHeight = 240;
constexpr Color kCoverNavy{0x1f / 255.0f, 0x2a / 255.0f, 0x44 / 255.0f, 1};
constexpr Color kKerbRed{0xef / 255.0f, 0x4f / 255.0f, 0x5f / 255.0f, 1};

LevelCover& TheCover() {
  engine::SceneObject* canvas = engine::Engine::Current().GetScene().Find("Canvas");
  engine::Transform* cover = canvas != nullptr ? canvas->GetTransform().Find("Cover") : nullptr;
  if (cover == nullptr) throw std::runtime_error("the scene has no Canvas/Cover");
  return *cover->Object().GetComponent<LevelCover>();
}

// What the frame drawn last shows, judged by the game's state and by the picture of
// the same frame drawn again with the cover taken away.
struct FrameVerdict {
  bool cover = false;          // the picture is the cover, whole
  bool completeLevel = false;  // under the cover lies the next level, whole
  std::string why;
};

FrameVerdict Judge(RunFixture& run, OffscreenRenderer& view, int frame) {
  FrameVerdict verdict;
  const int pixels = kWidth * kHeight;
  const engine::RgbaImage shown = view.Capture("level_change_" + std::to_string(frame));
  verdict.cover = CountNear(shown, {0, 0}, {kWidth, kHeight}, kCoverNavy, 0.03f) == pixels;

  LevelCover& cover = TheCover();
  cover.Object().SetActive(false);
  const engine::RgbaImage world = view.Draw("level_change_" + std::to_string(frame) + "_uncovered");
  cover.Object().SetActive(true);

  const Field* field = run.CurrentField();
  const Script::UI* ui = Script::UI::Instance();
  const engine::Camera* camera = CameraMan::Instance()->GameCamera();
  if (field == nullptr) {
    verdict.why = "no field";
  } else if (ui->ShowsEndScreen()) {
    verdict.why = "the end panel";
  } else {
    // The camera stands behind the machine it follows, never at the old level's finish.
    const float behind = field->GetMachine()->GetTransform().Position().z - camera->GetTransform().Position().z;
    const int kerb = CountNear(world, {0, 0}, {kWidth, kHeight}, kKerbRed, 0.12f);
    if (behind < 2.0f || behind > 25.0f)
      verdict.why = "the camera is " + std::to_string(behind) + " behind the machine";
    else if (kerb < pixels / 100)
      verdict.why = "no road's kerbs in sight (" + std::to_string(kerb) + " red pixels)";
    else
      verdict.completeLevel = true;
  }
  return verdict;
}

TEST(LevelChangePictures, EveryFrameIsTheCoverOrTheWholeNextLevel) {
  RunFixture run(run_fixture::kShortRoadWon);
  OffscreenRenderer view(run.Session().GetEngine(), kWidth, kHeight);
  ASSERT_TRUE(view.Ready());
  view.Attach(false);
  run.WaitForField();
  run.Tap();
  run.RunToFinish();
  run.Step(150);  // the results panel is up, its button too
  ASSERT_TRUE(Script::UI::Instance()->ShowsEndScreen());
  EXPECT_EQ(TheCover().Opacity(), 0.0f) << "no cover during the level";

  view.Attach(true);
  run.Session().Pointer().TouchDown(1, {kWidth * 0.5f, kHeight * 0.5f});
  run.Step();  // the tap's frame still shows the panel over the old road
  run.Session().Pointer().TouchUp(1);
  int frame = 0, coverFrames = 0, levelFrames = 0;
  for (; frame < 60 && (frame < 3 || TheCover().Opacity() > 0.0f); ++frame) {
    run.Step();
    const FrameVerdict verdict = Judge(run, view, frame);
    SCOPED_TRACE("frame " + std::to_string(frame) + " after the tap: " + verdict.why);
    EXPECT_TRUE(verdict.cover || verdict.completeLevel) << "a glitch frame";
    coverFrames += verdict.cover ? 1 : 0;
    levelFrames += verdict.cover ? 0 : 1;
  }
  EXPECT_GE(coverFrames, 3) << "the frames without a field are covered";
  EXPECT_GE(levelFrames, 3) << "the cover fades over a few frames";
  EXPECT_LT(frame, 24) << "the cover is gone within 0.4 s of the tap";
  EXPECT_EQ(run.CurrentField()->State(), Field::MyState::go) << "the next level runs";
}

}  // namespace
