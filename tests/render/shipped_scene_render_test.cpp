/*
 * Boots a game session with default options for each test, advances it in steps of a sixtieth of a
 * second and captures an offscreen picture of it.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "framework/Pauser.h"
#include "framework/SingletonRecords.h"
#include "game/GameSession.h"

namespace {

using render_fixture::OffscreenRenderer;

class ShippedSceneRender : public ::testing::Test {
 protected:
  void SetUp() override {
    Tools::SingletonRecords::ResetAllForTests();
    Tools::Pauser::ResetIdsForTests();
    session_ = std::make_unique<game::GameSession>(game::GameSession::Options{});
    std::string problems;
    ASSERT_TRUE(session_->Boot(problems)) << problems;
  }
  void TearDown() override {
    // The session goes before the records are cleared, so none of its objects outlive them.
    session_.reset();
    Tools::SingletonRecords::ResetAllForTests();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) session_->Step(1.0 / 60.0);
  }
  std::unique_ptr<game::GameSession> session_;
};

TEST_F(ShippedSceneRender, StartPrompt) {
  OffscreenRenderer view(session_->GetEngine(), 390, 844);
  ASSERT_TRUE(view.Ready());
  // Thirty frames are half a second of game time before the picture is taken.
  Step(30);
  const engine::RgbaImage image = view.Capture("start_prompt");
  EXPECT_EQ(image.width, 390);
}

}  // namespace
