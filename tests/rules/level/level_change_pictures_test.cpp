// Every frame of a level change, drawn: from the end screen's tap until the cover has
// gone, each picture is either the cover or the next level whole (its road, its
// machine under the camera, no end panel), never the empty world between them or the
// old road under the new level's screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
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

// The two ways into a level from its end panel: a won level goes on to the next, which
// runs at once; a lost first level is played again from its start prompt, which waits
// for a tap with the level in view (not the camera where the last run left it).
struct LevelChange {
  const char* name;
  const char* road;
  Field::MyState after;
};
void PrintTo(const LevelChange& change, std::ostream* out) { *out << change.name; }

class LevelChangePictures : public ::testing::TestWithParam<LevelChange> {};

TEST_P(LevelChangePictures, EveryFrameIsTheCoverOrTheWholeNextLevel) {
  const LevelChange change = GetParam();
  RunFixture run(change.road);
  OffscreenRenderer view(run.Session().GetEngine(), kWidth, kHeight);
  ASSERT_TRUE(view.Ready());
  view.Attach(false);
  run.WaitForField();
  run.Tap();
  run.RunToFinish();
  // Until the end panel is up and takes a tap (its button shown), at most 10 s.
  for (int i = 0; i < 600 && !(Script::UI::Instance()->ShowsEndScreen() && Script::UI::Instance()->WaitsForTap()); ++i)
    run.Step();
  run.Step(30);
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
  ASSERT_NE(run.CurrentField(), nullptr);
  EXPECT_EQ(run.CurrentField()->State(), change.after);
  // A start prompt is still the whole level a second on, and the tap that starts the
  // run does not move the camera more than the machine's first frame of driving does.
  if (change.after != Field::MyState::go) {
    run.Step(60);
    const FrameVerdict waiting = Judge(run, view, 1000);
    EXPECT_TRUE(waiting.completeLevel) << "the start prompt a second on: " << waiting.why;
    const engine::Camera* camera = CameraMan::Instance()->GameCamera();
    const engine::Vec3 before = camera->GetTransform().Position();
    run.Tap();
    EXPECT_EQ(run.CurrentField()->State(), Field::MyState::go);
    EXPECT_LT(glm::length(camera->GetTransform().Position() - before), 0.5f) << "the camera jumps at the tap";
  }
}

INSTANTIATE_TEST_SUITE_P(
    LevelChanges, LevelChangePictures,
    ::testing::Values(LevelChange{"WonToTheNextLevel", run_fixture::kShortRoadWon, Field::MyState::go},
                      LevelChange{"LostFirstLevelToItsStartPrompt", run_fixture::kShortRoadLost, Field::MyState::idle}),
    [](const ::testing::TestParamInfo<LevelChange>& param) { return param.param.name; });

}  // namespace
