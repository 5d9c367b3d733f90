// The playable ad's store button on the shipped end panels: shown on a win's and a
// loss's panel alike when the build has a store page, its tap opens that page and
// leaves the panel up; without a store page the panels are as they always were.
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/ScopedServices.h"
#include "engine/services/Services.h"
#include "engine/services/StorePage.h"
#include "engine/ui/RectTransform.h"
#include "rules/level/StoreButton.h"
#include "rules/level/UI.h"

namespace {

struct Case {
  const char* road;
  bool won;
  bool storePage;
};

TEST(StoreButton, ShowsOnBothEndPanelsOnlyWithAStorePageAndItsTapOpensItAndNothingElse) {
  for (const Case& c : {Case{run_fixture::kShortRoadWon, true, true}, Case{run_fixture::kShortRoadLost, false, true},
                        Case{run_fixture::kShortRoadWon, true, false}}) {
    SCOPED_TRACE(std::string(c.won ? "won" : "lost") + (c.storePage ? ", store page" : ", no store page"));
    run_fixture::RunFixture run(c.road);
    engine::RecordingStorePage store;
    engine::ServiceSet services = engine::Services::Installed();
    if (c.storePage) services.store = &store;
    engine::ScopedServices installed(services);

    run.WaitForField();
    run.Tap();  // the start prompt
    run.RunToFinish();
    Script::UI* ui = Script::UI::Instance();
    for (int i = 0; i < 180 && !ui->ShowsEndScreen(); ++i) run.Step();
    ASSERT_TRUE(ui->ShowsEndScreen());
    run.Step();
    engine::SceneObject* object = run.Session().GetEngine().GetScene().Find("StoreButton");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->ActiveInHierarchy(), c.storePage);
    if (!c.storePage) continue;

    // Its tap: the store page opens once, and the end screen still waits for its own tap.
    const StoreButton* button = object->GetComponent<StoreButton>();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->Shown());
    const engine::Vec2 at = button->ScreenCentre();
    const auto corners = object->GetComponent<engine::RectTransform>()->WorldCorners();
    EXPECT_EQ(at, (engine::Vec2(corners[0]) + engine::Vec2(corners[2])) * 0.5f);
    EXPECT_LT(at.y, run.Session().GetEngine().Screen().height * 0.25f) << "under the panel, at the bottom";
    const int level = Level::Instance()->CurrentLevel();
    run.Session().Pointer().TouchDown(1, at);
    run.Step();
    run.Session().Pointer().TouchUp(1);
    run.Step(5);
    EXPECT_EQ(store.Opened(), 1);
    EXPECT_TRUE(ui->ShowsEndScreen());
    EXPECT_TRUE(ui->WaitsForTap());
    EXPECT_EQ(Level::Instance()->CurrentLevel(), level);
    // A tap elsewhere still leaves the screen as before.
    run.Tap();
    EXPECT_FALSE(ui->WaitsForTap());
    EXPECT_EQ(store.Opened(), 1);
  }
}

}  // namespace
