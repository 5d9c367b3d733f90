// What the player sees of the HUD, the sound toggle and the shake, drawn offscreen on
// the shipped game at half the desktop window's size.
#include <gtest/gtest.h>

#include <string>

#include "PictureRun.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Color;
using engine::Vec2;
using picture_run::PictureRun;
using render_fixture::CountNear;
using render_fixture::OffscreenRenderer;

constexpr int kWidth = 270, kHeight = 480;

struct Box {
  Vec2 min, max;
};
// The screen rectangle of the overlay element at a path under the canvas.
Box BoxOf(const std::string& pathUnderCanvas) {
  engine::Transform* at = &engine::Engine::Current().GetScene().Find("Canvas")->GetTransform();
  std::size_t start = 0;
  while (at != nullptr && start != std::string::npos) {
    const std::size_t next = pathUnderCanvas.find('/', start);
    at = at->Find(pathUnderCanvas.substr(start, next == std::string::npos ? next : next - start));
    start = next == std::string::npos ? next : next + 1;
  }
  EXPECT_NE(at, nullptr) << pathUnderCanvas;
  if (at == nullptr) return {};
  const auto corners = at->Object().GetComponent<engine::RectTransform>()->WorldCorners();
  return {Vec2(corners[0]), Vec2(corners[2])};
}

TEST(FeelPictures, TheHudAndTheSoundToggleShowAtTheTopDuringTheRun) {
  PictureRun run(R"({ "Length": 40, "_values": [4], "SkipRows": 4 })", kWidth, kHeight);
  ASSERT_TRUE(run.Ready());
  OffscreenRenderer& view = run.View();
  run.Tap();
  run.Step(200);  // half way along the road
  view.Attach(true);
  run.Step();
  const engine::RgbaImage running = view.Capture("hud_mid_run");
  const Box bar = BoxOf("Hud/Panel/Bar");
  const Box fill = BoxOf("Hud/Panel/Bar/Fill");
  EXPECT_GT(fill.max.x - fill.min.x, 0.2f * (bar.max.x - bar.min.x));
  EXPECT_GT(CountNear(running, fill.min, fill.max, Color{1.0f, 0.82f, 0.25f, 1}, 0.12f), 60) << "the filled bar";
  const Box level = BoxOf("Hud/Panel/LevelNumber");
  EXPECT_GT(CountNear(running, level.min, level.max, Color{1, 1, 1, 1}, 0.15f), 40) << "Level 1";
  const Box toggle = BoxOf("MuteToggle");
  EXPECT_GT(CountNear(running, toggle.min, toggle.max, Color{1, 1, 1, 1}, 0.15f), 40) << "the speaker";
  EXPECT_EQ(CountNear(running, toggle.min, toggle.max, Color{1.0f, 0.42f, 0.42f, 1}, 0.1f), 0);

  // Muted, the speaker gets its red slash.
  const Vec2 centre = (toggle.min + toggle.max) * 0.5f;
  run.Session().Pointer().TouchDown(4, centre);
  run.Step();
  run.Session().Pointer().TouchUp(4);
  run.Step();
  const engine::RgbaImage muted = view.Capture("hud_muted");
  EXPECT_GT(CountNear(muted, toggle.min, toggle.max, Color{1.0f, 0.42f, 0.42f, 1}, 0.1f), 20) << "the slash";
}

}  // namespace
