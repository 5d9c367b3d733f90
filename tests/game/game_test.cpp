/*
 * Boots the shipped game and checks how a new surface size reaches the engine's screen record and
 * the overlay's scale. Both tests call Resize first, then run one frame, and only then read the
 * results. Each BootedGame clears the process-wide singleton records as it comes and goes, so one
 * case's singletons don't reach the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ContentFixtures.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "rules/framework/SingletonRecords.h"
#include "shell/headless/GameSession.h"

namespace {

// The shipped game, booted as a shell boots it, resized as a phone turns and a
// browser's canvas collapses.
class BootedGame {
 public:
  BootedGame() : session_({content_fixtures::ShippedContent(), {}, 1, {}}) {
    Tools::SingletonRecords::ResetAllForTests();
    std::string problems;
    // A constructor can't return a failure, so it throws; the test then fails with the boot's own
    // list of problems.
    if (!session_.Boot(problems)) throw std::runtime_error("the game did not boot:\n" + problems);
  }
  ~BootedGame() { Tools::SingletonRecords::ResetAllForTests(); }
  engine::App& App() { return session_.GetApp(); }
  engine::Engine& Engine() { return session_.GetEngine(); }
  float OverlayScale() {
    engine::SceneObject* canvas = Engine().GetScene().Find("Canvas");
    // A missing canvas gives 0, which fails both tests' scale checks instead of dereferencing
    // null.
    return canvas != nullptr ? canvas->GetComponent<engine::Canvas>()->ScaleFactor() : 0.0f;
  }

 private:
  game::GameSession session_;
};

TEST(Game, AResizeReachesTheScreenAndTheOverlayFitsIt) {
  BootedGame game;
  game.App().Resize(1170, 2532, 3.0f);
  game.App().Frame(1.0 / 60.0);
  const engine::ScreenSize screen = game.Engine().Screen();
  EXPECT_EQ(screen.width, 1170);
  EXPECT_EQ(screen.height, 2532);
  EXPECT_FLOAT_EQ(screen.devicePixelRatio, 3.0f);
  // The overlay is laid out for 1080 pixels across and scaled to the screen's width.
  EXPECT_NEAR(game.OverlayScale(), 1170.0f / 1080.0f, 1e-4f);
}

TEST(Game, ASurfaceWithNoSizeOrABadRatioKeepsTheScreenSane) {
  struct Case {
    int width, height;
    float ratio;
  };
  for (const Case c :
       {Case{0, 0, 2.0f}, Case{-5, 800, 0.0f}, Case{400, 800, std::numeric_limits<float>::quiet_NaN()}}) {
    BootedGame game;
    game.App().Resize(c.width, c.height, c.ratio);
    game.App().Frame(1.0 / 60.0);
    const engine::ScreenSize screen = game.Engine().Screen();
    EXPECT_GE(screen.width, 1);
    EXPECT_GE(screen.height, 1);
    // The comparison alone rejects NaN, as NaN > 0 is false; isfinite is there for infinity.
    EXPECT_TRUE(std::isfinite(screen.devicePixelRatio) && screen.devicePixelRatio > 0.0f);
    EXPECT_TRUE(std::isfinite(game.OverlayScale()) && game.OverlayScale() > 0.0f);
  }
}

}  // namespace
