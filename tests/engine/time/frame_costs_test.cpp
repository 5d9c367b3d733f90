// engine::FrameCosts splits each frame the engine runs into physics, render and the rest,
// and sums them up for the sim's --frame-costs and the page's test hook.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/time/FrameCosts.h"

namespace {

using engine::FramePhase;

// The clock phase has to come first, because a frame counts only from there. Once the destruction
// phase has ended, the frame is in the results.
constexpr FramePhase kPhases[] = {
    FramePhase::clock,   FramePhase::input,     FramePhase::starts, FramePhase::updates,    FramePhase::timeWaits,
    FramePhase::physics, FramePhase::animation, FramePhase::render, FramePhase::endOfFrame, FramePhase::destruction};

// One frame's phases in order; `slow` takes at least the given time.
void RunPhases(engine::FrameCosts& costs, FramePhase slow = FramePhase::clock,
               std::chrono::milliseconds wait = std::chrono::milliseconds(0)) {
  // With the default arguments the sleep is zero milliseconds, so the phases follow each other
  // with almost no time in them.
  for (FramePhase phase : kPhases) {
    costs.PhaseBegan(phase);
    if (phase == slow) std::this_thread::sleep_for(wait);
    costs.PhaseEnded(phase);
  }
}

TEST(FrameCosts, EachPhaseLandsInItsShareOfTheFrame) {
  const auto wait = std::chrono::milliseconds(3);
  struct Case {
    FramePhase slow;
    // A pointer to the member lets one loop body check a different share for each case.
    float engine::FrameCosts::Frame::*share;
  };
  // Updates and destruction both land in logic, which takes whatever is neither physics nor
  // render.
  for (const Case& c : {Case{FramePhase::physics, &engine::FrameCosts::Frame::physics},
                        Case{FramePhase::render, &engine::FrameCosts::Frame::render},
                        Case{FramePhase::updates, &engine::FrameCosts::Frame::logic},
                        Case{FramePhase::destruction, &engine::FrameCosts::Frame::logic}}) {
    SCOPED_TRACE(static_cast<int>(c.slow));
    engine::FrameCosts costs;
    RunPhases(costs, c.slow, wait);
    ASSERT_EQ(costs.Frames().size(), 1u);
    const engine::FrameCosts::Frame& frame = costs.Frames()[0];
    // The shares are in microseconds: the 3 ms sleep is 3000. Only a lower bound is safe to test,
    // as a busy machine can stretch a sleep.
    EXPECT_GE(frame.*c.share, 3000.0f);  // a sleep lasts at least what it was asked
    EXPECT_GE(frame.logic, 0.0f);
    EXPECT_NEAR(frame.Whole(), frame.logic + frame.physics + frame.render, 1e-3);
  }
}

TEST(FrameCosts, AFrameCountsFromItsClockPhaseOnly) {
  engine::FrameCosts costs;
  // Installed in the middle of a frame: its end is no frame.
  costs.PhaseBegan(FramePhase::render);
  costs.PhaseEnded(FramePhase::render);
  costs.PhaseBegan(FramePhase::destruction);
  costs.PhaseEnded(FramePhase::destruction);
  EXPECT_EQ(costs.FramesSeen(), 0u);
  // Twelve characters reach just past the comma after the number, so a count of 20 could not pass
  // for 2 in the later check.
  EXPECT_EQ(costs.ToJson().substr(0, 12), "{\"frames\":0,");
  RunPhases(costs);
  RunPhases(costs);
  EXPECT_EQ(costs.FramesSeen(), 2u);
  EXPECT_EQ(costs.ToJson().substr(0, 12), "{\"frames\":2,");
}

TEST(FrameCosts, ALongRunKeepsABoundedListButCountsEveryFrame) {
  engine::FrameCosts costs;
  // The five frames past the limit still raise FramesSeen(), while the list stays at its limit.
  for (std::size_t i = 0; i < engine::FrameCosts::kMaxKeptFrames + 5; ++i) RunPhases(costs);
  EXPECT_EQ(costs.Frames().size(), engine::FrameCosts::kMaxKeptFrames);
  EXPECT_EQ(costs.FramesSeen(), engine::FrameCosts::kMaxKeptFrames + 5);
}

TEST(FrameCosts, TheSlowestHundredthOfTheFramesIsNamed) {
  engine::FrameCosts costs;
  EXPECT_TRUE(costs.SlowestFrames().empty());
  // The searched text is 12 characters and the closing brace one more, so this also requires
  // slowest to be the last member of the object.
  EXPECT_EQ(costs.ToJson().find("\"slowest\":[]"), costs.ToJson().size() - 13);
  // 300 frames, three of them far slower than the rest: those three, in frame order.
  for (int frame = 0; frame < 300; ++frame) {
    // A hundredth of 300 frames is three, so exactly these should be named. They include the very
    // last frame, and frame 150 spends its 20 ms in physics while the other two spend it in
    // updates: the ranking must go by the whole frame, not by one share.
    const bool slow = frame == 7 || frame == 150 || frame == 299;
    RunPhases(costs, frame == 150 ? FramePhase::physics : FramePhase::updates,
              std::chrono::milliseconds(slow ? 20 : 0));
  }
  EXPECT_EQ(costs.SlowestFrames(), (std::vector<std::size_t>{7, 150, 299}));
  EXPECT_NE(costs.ToJson().find("\"slowest\":[[7,"), std::string::npos) << costs.ToJson();
}

TEST(FrameCosts, TheEngineFramesAreMeasuredPhaseByPhase) {
  engine::Engine engine(1);
  engine::FrameCosts costs;
  engine.SetPhaseObserver(&costs);
  for (int i = 0; i < 3; ++i) engine.RunFrame(1.0 / 60.0);
  // The engine was declared first and so outlives the costs; detaching keeps it from holding a
  // pointer to an observer that is gone.
  engine.SetPhaseObserver(nullptr);
  EXPECT_EQ(costs.FramesSeen(), 3u);
  const std::string json = costs.ToJson();
  for (const char* member : {"\"logic\":{\"mean\":", "\"physics\":{", "\"logicAndPhysics\":{", "\"render\":{",
                             "\"frame\":{", "\"p50\":", "\"p99\":", "\"max\":"})
    EXPECT_NE(json.find(member), std::string::npos) << member << " in " << json;
}

}  // namespace
