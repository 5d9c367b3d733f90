// The shipped game drawn offscreen at a phone's shape: the screens and the road look
// as they should at the moments that matter. Frames are drawn only where a picture is
// taken; the run in between steps without drawing (the renderer stays detached).
#include <gtest/gtest.h>

#include <algorithm>

#include "OverlayBoxes.h"
#include "PictureRun.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Color;
using engine::Vec2;
using picture_run::PictureRun;
using render_fixture::CountNear;
using render_fixture::Distance;
using render_fixture::Luminance;
using render_fixture::OffscreenRenderer;

constexpr int kWidth = 270, kHeight = 480;  // half the desktop window
constexpr Color kWhite{1, 1, 1, 1};

using overlay_boxes::BoxOf;
using overlay_boxes::Hex;

TEST(GamePictures, StartPromptOverTheRoadUnderTheSky) {
  PictureRun run(R"({ "Length": 40, "_values": [4], "SkipRows": 4 })", kWidth, kHeight);
  ASSERT_TRUE(run.Ready());
  OffscreenRenderer& view = run.View();
  run.Step(20);
  const engine::RgbaImage picture = view.Draw("start_prompt");

  // The road in front of the camera, below the machine and the prompt (origin bottom-left).
  const Color road = picture.At(kWidth / 2, kHeight / 5);
  EXPECT_LT(std::max({road.r, road.g, road.b}) - std::min({road.r, road.g, road.b}), 0.22f)
      << "the road is a pale blue-grey, not a colour";
  EXPECT_GT(Luminance(road), 0.3f);
  EXPECT_LT(Luminance(road), 0.99f) << "lit, not burnt out";
  const Color sky = picture.At(2, kHeight - 3);
  EXPECT_GT(sky.b, sky.r + 0.05f) << "a blue sky above the road";
  EXPECT_LT(Distance(picture.At(static_cast<int>(BoxOf("Canvas/CoinTotal/CoinIcon").Centre().x),
                                static_cast<int>(BoxOf("Canvas/CoinTotal/CoinIcon").Centre().y)),
                     Hex(0xffd23f)),
            0.08f)
      << "the coin's face";
  const overlay_boxes::Box title = BoxOf("Canvas/StartPrompt/Title");
  EXPECT_GT(CountNear(picture, title.min, title.max, kWhite, 0.1f), 80) << "Tap to start";
}

TEST(GamePictures, JoystickShowsWhereTheFingerWentDown) {
  PictureRun run(R"({ "Length": 40, "_values": [4], "SkipRows": 4 })", kWidth, kHeight);
  ASSERT_TRUE(run.Ready());
  OffscreenRenderer& view = run.View();
  run.Step(20);  // the level's cover has faded
  run.Tap();
  const Vec2 finger(80, 120);
  run.Step(2);
  const Color before = view.Draw("run_without_finger").At(80, 120);
  run.Session().Pointer().TouchDown(3, finger);
  run.Step(3);
  const engine::RgbaImage picture = view.Draw("run_joystick_held");
  EXPECT_GT(Distance(picture.At(80, 120), before), 0.2f) << "the knob under the finger";
}

TEST(GamePictures, ResultsPanelSaysWhetherTheLevelWasWon) {
  int headlineInk[2] = {0, 0};
  for (const bool win : {true, false}) {
    PictureRun run(win ? run_fixture::kShortRoadWon : run_fixture::kShortRoadLost, kWidth, kHeight);
    ASSERT_TRUE(run.Ready());
    OffscreenRenderer& view = run.View();
    run.Tap();
    run.RunToFinish();
    run.Step(190);  // the panel a second after the finish, its button two more on
    const engine::RgbaImage picture = view.Draw(win ? "results_won" : "results_failed");
    const overlay_boxes::Box panel = BoxOf("Canvas/Results/Panel");
    // The panel's navy fills most of it, over the dimmed road (less the line of what
    // happened, written over it).
    const overlay_boxes::Box line = BoxOf("Canvas/Results/Panel/Outcome");
    const int area = static_cast<int>((panel.max.x - panel.min.x) * (panel.max.y - panel.min.y));
    const int lineArea = static_cast<int>((line.max.x - line.min.x) * (line.max.y - line.min.y));
    EXPECT_GT(CountNear(picture, panel.min, panel.max, Hex(0x1f2a44), 0.06f), (area - lineArea) / 3);
    EXPECT_GT(CountNear(picture, line.min, line.max, Hex(0xc9d0e0), 0.12f), 60) << "the line of what happened";
    const overlay_boxes::Box headline = BoxOf("Canvas/Results/Panel/Headline");
    headlineInk[win ? 0 : 1] = CountNear(picture, headline.min, headline.max, kWhite, 0.15f);
    // A green button to go on after a win, a red one to try again after a loss.
    const overlay_boxes::Box button =
        BoxOf(win ? "Canvas/Results/Panel/Complete/Button" : "Canvas/Results/Panel/Failed/Button");
    const int buttonArea = static_cast<int>((button.max.x - button.min.x) * (button.max.y - button.min.y));
    EXPECT_GT(CountNear(picture, button.min, button.max, Hex(win ? 0x06d6a0 : 0xef4f5f), 0.08f), buttonArea / 2)
        << (win ? "the green button" : "the red button");
  }
  // "Level 1 completed" has more to write than "Level 1 failed".
  EXPECT_GT(headlineInk[1], 100);
  EXPECT_GT(headlineInk[0], headlineInk[1] + 40);
}

TEST(GamePictures, DrawCallsOfALongRoadEqualThoseOfAShortOne) {
  engine::RenderStats stats[2];
  for (const int length : {100, 1000}) {
    PictureRun run("{ \"Length\": " + std::to_string(length) + R"(, "_values": [4], "SkipRows": 4 })", 64, 112);
    ASSERT_TRUE(run.Ready());
    OffscreenRenderer& view = run.View();
    run.Step();
    view.DrawNow();
    stats[length == 100 ? 0 : 1] = view.Renderer().LastFrame();
  }
  EXPECT_EQ(stats[0].drawCalls, stats[1].drawCalls);
  EXPECT_GT(stats[0].drawCalls, 3);
}

}  // namespace
