// The HUD on the screens the game is played on: phones from 360 x 640 to 412 x 915,
// a tablet, the desktop's window. The sound toggle, the level pill and the coin total
// never overlap, stay inside the screen and clear of a phone's notch and home bar (its
// safe area), and drawn they show where their rectangles say; no text is below 12
// CSS pixels; the end panel and the playable ad's store button under it stay inside
// the safe area too.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "OverlayBoxes.h"
#include "RenderFixture.h"
#include "RunFixture.h"
#include "engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/services/ScopedServices.h"
#include "engine/services/Services.h"
#include "engine/services/StorePage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "rules/level/UI.h"

namespace {

using engine::Color;
using engine::Vec2;
using render_fixture::CountNear;
using render_fixture::Luminance;
using render_fixture::OffscreenRenderer;
using run_fixture::RunFixture;

using overlay_boxes::Box;
using overlay_boxes::BoxOf;
using overlay_boxes::Find;
using overlay_boxes::Hex;

struct Screen {
  const char* name;
  int width, height;
  // The safe area's insets in pixels: left, top, right, bottom.
  float left, top, right, bottom;
};
// Phones with a notch and a home bar (as their browsers report them), a tablet, the
// desktop's default window.
constexpr Screen kScreens[] = {
    {"phone_360x640", 360, 640, 0, 24, 0, 0},  {"phone_390x844", 390, 844, 0, 47, 0, 34},
    {"phone_412x915", 412, 915, 0, 32, 0, 24}, {"tablet_768x1024", 768, 1024, 0, 24, 0, 20},
    {"desktop_540x960", 540, 960, 0, 0, 0, 0},
};

TEST(HudFitPictures, TheHudFitsEveryScreenClearOfItsSafeArea) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    RunFixture run(run_fixture::kShortRoadWon);
    engine::RecordingStorePage store;  // as in the playable ad: the panel has its store button
    engine::ServiceSet services = engine::Services::Installed();
    services.store = &store;
    engine::ScopedServices installed(services);
    run.Session().GetApp().Resize(screen.width, screen.height, 1.0f);
    run.Session().GetApp().SetSafeArea(screen.left, screen.top, screen.right, screen.bottom);
    OffscreenRenderer view(run.Session().GetEngine(), screen.width, screen.height);
    ASSERT_TRUE(view.Ready());
    view.Attach(false);
    run.WaitForField();
    run.Step(20);
    run.Tap();
    run.Step(30);  // the run is on: the HUD shows
    const Box safe{{screen.left, screen.bottom},
                   {static_cast<float>(screen.width) - screen.right, static_cast<float>(screen.height) - screen.top}};

    const std::vector<std::string> hud = {"Canvas/MuteToggle", "Canvas/Hud/Panel", "Canvas/CoinTotal"};
    for (std::size_t i = 0; i < hud.size(); ++i) {
      const Box box = BoxOf(hud[i]);
      EXPECT_TRUE(box.Inside(safe)) << hud[i] << " " << box << " leaves the safe area " << safe;
      for (std::size_t j = i + 1; j < hud.size(); ++j)
        EXPECT_FALSE(box.Overlaps(BoxOf(hud[j])))
            << hud[i] << " " << box << " overlaps " << hud[j] << " " << BoxOf(hud[j]);
    }
    // The smallest text of the overlay, in CSS pixels (the screen here is at ratio 1).
    std::vector<engine::Text*> texts;
    Find("Canvas")->GetComponentsInChildren<engine::Text>(texts, true);
    const float scale = Find("Canvas")->GetComponent<engine::Canvas>()->ScaleFactor();
    for (const engine::Text* text : texts)
      EXPECT_GE(text->FontSize() * scale, 12.0f)
          << text->Object().Name() << " at " << text->FontSize() * scale << " px";

    const engine::RgbaImage picture = view.Draw(std::string("hud_") + screen.name);
    const Vec2 coin = BoxOf("Canvas/CoinTotal/CoinIcon/Face").Centre();
    EXPECT_LT(render_fixture::Distance(picture.At(static_cast<int>(coin.x), static_cast<int>(coin.y)), Hex(0xffd23f)),
              0.08f)
        << "the coin's face where its rectangle is";
    const Box pill = BoxOf("Canvas/Hud/Panel");
    const Vec2 pillLeft(pill.min.x + (pill.max.x - pill.min.x) * 0.06f, pill.Centre().y);
    EXPECT_LT(Luminance(picture.At(static_cast<int>(pillLeft.x), static_cast<int>(pillLeft.y))), 0.3f)
        << "the pill's navy where its rectangle is";
    const Box label = BoxOf("Canvas/Hud/Panel/LevelNumber");
    EXPECT_GT(CountNear(picture, label.min, label.max, Color{1, 1, 1, 1}, 0.15f), 20) << "Level 1 is written";
    const Vec2 speaker = BoxOf("Canvas/MuteToggle/Cone").Centre();
    EXPECT_GT(Luminance(picture.At(static_cast<int>(speaker.x), static_cast<int>(speaker.y))), 0.85f)
        << "the toggle's white speaker";

    // The end panel, drawn at the finish, lies inside the safe area as well.
    run.RunToFinish();
    run.Step(70);
    ASSERT_TRUE(Script::UI::Instance()->ShowsEndScreen());
    const Box panel = BoxOf("Canvas/Results/Panel");
    EXPECT_TRUE(panel.Inside(safe)) << "the end panel " << panel << " leaves the safe area " << safe;
    EXPECT_FALSE(panel.Overlaps(BoxOf("Canvas/CoinTotal"))) << "the end panel covers the coin total";
    ASSERT_TRUE(Find("Canvas/Results/StoreButton")->ActiveInHierarchy());
    const Box storeButton = BoxOf("Canvas/Results/StoreButton");
    EXPECT_TRUE(storeButton.Inside(safe)) << "the store button " << storeButton << " leaves the safe area " << safe;
    EXPECT_FALSE(storeButton.Overlaps(panel)) << "the store button " << storeButton << " covers the end panel";
  }
}

}  // namespace
