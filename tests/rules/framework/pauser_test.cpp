/*
 * Drives the delay scheduler through simulated frames and checks which callbacks run, in what
 * order and at what game time. A test makes a world, asks the singleton for a delay in
 * milliseconds, binds a callback to that wait with ContinueWith, then steps the world so that the
 * wait can end. The recorder notes a tag and a time for each run, and the owner counts hits to
 * show what its death does to a bound callback.
 */
#include "rules/framework/Pauser.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestWorld.h"
#include "engine/Time.h"

namespace {

using testing_support::TestWorld;
using Tools::Pauser;

// Records the game time at which each tagged callback ran.
struct Recorder {
  std::vector<std::pair<int, double>> runs;
  Pauser::Action Tag(int tag) {
    // The lambda keeps a pointer to this recorder, so the recorder must be alive whenever the
    // callback runs.
    return Pauser::Action::Free([this, tag](Pauser&) { runs.emplace_back(tag, engine::Time::Now()); });
  }
  std::vector<int> Tags() const {
    std::vector<int> tags;
    for (const auto& run : runs) tags.push_back(run.first);
    return tags;
  }
};

// A scene object that owns callbacks, to show what happens when it dies first.
class Owner final : public engine::Behaviour {
 public:
  void Hit(Pauser&) { ++hits; }
  int hits = 0;
};

TEST(Pauser, IndependentDelaysEachRunTheirOwnCallback) {
  TestWorld world;
  Recorder rec;
  Pauser::Instance()->Delay(2000).ContinueWith(rec.Tag(1));
  Pauser::Instance()->Delay(1000).ContinueWith(rec.Tag(2));
  world.StepSeconds(2.1);
  ASSERT_EQ(rec.Tags(), (std::vector<int>{2, 1}));
  // A wait ends on a frame boundary, so it may be up to one 1/60 s frame off, plus rounding.
  EXPECT_NEAR(rec.runs[0].second, 1.0, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(rec.runs[1].second, 2.0, 1.0 / 60 + 1e-6);
}

TEST(Pauser, RebindingKeepsOnlyTheLastCallback) {
  TestWorld world;
  Recorder rec;
  // Both bindings go to the same wait, and the second replaces the first instead of joining it.
  Pauser::Instance()->Delay(1000).ContinueWith(rec.Tag(1)).ContinueWith(rec.Tag(2));
  world.StepSeconds(3.0);
  EXPECT_EQ(rec.Tags(), std::vector<int>{2});
}

TEST(Pauser, FifteenChainedBurstsStartNextFrameAndComeEveryTenthOfASecond) {
  TestWorld world;
  Recorder rec;
  world.Step();  // frame 1: schedule from inside a running game
  const double scheduledAt = engine::Time::Now();
  for (int i = 0; i < 15; ++i) Pauser::Instance()->Delay(i * 100).ContinueWith(rec.Tag(i));
  world.Step();
  ASSERT_EQ(rec.Tags(), std::vector<int>{0});
  EXPECT_EQ(engine::Time::Frame(), 2u);
  world.StepSeconds(1.5);
  ASSERT_EQ(rec.runs.size(), 15u);
  for (int i = 1; i < 15; ++i) {
    // Burst i is due i * 0.1 s after scheduling; burst 14 is due at 1.4 s, inside the 1.5 s
    // stepped above.
    const double late = rec.runs[i].second - scheduledAt - i * 0.1;
    EXPECT_GE(late, -1e-6) << "burst " << i << " ran early";
    EXPECT_LT(late, 1.0 / 60) << "burst " << i << " ran more than a frame late";
  }
}

TEST(Pauser, ZeroDelayNeverRunsInTheSameFrame) {
  TestWorld world;
  Recorder rec;
  Pauser::Instance()->Delay(0).ContinueWith(rec.Tag(1));
  world.Step(1, 0.0);  // even a frame of zero time is a later frame
  EXPECT_EQ(rec.Tags(), std::vector<int>{1});
}

TEST(Pauser, WaitsCountGameTimeWhateverTheFrameTimes) {
  TestWorld world;
  Recorder rec;
  Pauser::Instance()->Delay(1000).ContinueWith(rec.Tag(1));
  // These frames add up to 0.9 s, just short of the wait; the next 0.1 s completes it.
  world.StepEach({0.0, 0.0, 0.4, 0.0, 0.5});
  EXPECT_TRUE(rec.runs.empty());
  world.StepEach({0.1});
  EXPECT_EQ(rec.Tags(), std::vector<int>{1});

  // One long frame covers a whole wait; the callback still runs exactly once.
  Pauser::Instance()->Delay(1000).ContinueWith(rec.Tag(2));
  world.StepEach({1.0, 1.0});
  EXPECT_EQ(rec.Tags(), (std::vector<int>{1, 2}));
}

TEST(Pauser, LateAndEarlyBindingsNeverRun) {
  TestWorld world;
  Recorder rec;
  Pauser* pauser = Pauser::Instance();
  pauser->ContinueWith(rec.Tag(0));  // before any Delay: id 0 never fires
  pauser->Delay(100);
  world.StepSeconds(0.5);
  pauser->ContinueWith(rec.Tag(1));  // the wait has already ended
  world.StepSeconds(1.0);
  EXPECT_TRUE(rec.runs.empty());
}

TEST(Pauser, IdsStartAtOneAndGrow) {
  TestWorld world;
  Pauser* pauser = Pauser::Instance();
  std::vector<int> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(pauser->Delay(10).LastRoutineId());
  // The exact numbers need a counter that starts afresh with this world, whatever waits other
  // tests made.
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
}

TEST(Pauser, ACallbackWhoseOwnerDiedIsSkipped) {
  TestWorld world;
  Owner& gone = world.CreateWith<Owner>("field");
  Owner& stays = world.CreateWith<Owner>("other");
  Pauser::Instance()->Delay(500).ContinueWith(Pauser::Action::Bind(&gone, &Owner::Hit));
  Pauser::Instance()->Delay(500).ContinueWith(Pauser::Action::Bind(&stays, &Owner::Hit));
  world.Step(3);
  // The owner dies after three frames, well before its 500 ms wait is due.
  world.GetScene().Destroy(gone.Object());
  world.StepSeconds(1.0);
  EXPECT_EQ(stays.hits, 1);
  // The skipped wait must leave the pending list too, not stay there unrun.
  EXPECT_EQ(Pauser::Instance()->PendingCount(), 0u);
}

TEST(Pauser, ACallbackMayScheduleTheNextDelay) {
  TestWorld world;
  int runs = 0;
  // The lambda reaches itself and the counter by reference, so both must outlive the waits. The
  // runs fall near 0.1, 0.2 and 0.3 s, and the third schedules nothing.
  std::function<void(Pauser&)> again = [&](Pauser& p) {
    if (++runs < 3) p.Delay(100).ContinueWith(Pauser::Action::Free(again));
  };
  Pauser::Instance()->Delay(100).ContinueWith(Pauser::Action::Free(again));
  world.StepSeconds(1.0);
  EXPECT_EQ(runs, 3);
}

}  // namespace
