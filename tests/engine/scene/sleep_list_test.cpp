#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"

namespace {

using testing_support::TestWorld;

// Journals each Update; sleeps and wakes when told.
class Sleeper final : public engine::Behaviour {
 public:
  Sleeper(std::vector<std::string>& out, std::string name) : out_(out), name_(std::move(name)) {}
  void Update() override {
    out_.push_back(name_);
    if (onUpdate) onUpdate(*this);
  }
  void Sleep() { SleepUntilWoken(); }
  void Wake() { WakeUp(); }
  std::function<void(Sleeper&)> onUpdate;

 private:
  std::vector<std::string>& out_;
  std::string name_;
};

struct Three {
  std::vector<std::string> journal;
  TestWorld world;
  Sleeper& a = world.CreateWith<Sleeper>("a", journal, "a");
  Sleeper& b = world.CreateWith<Sleeper>("b", journal, "b");
  Sleeper& c = world.CreateWith<Sleeper>("c", journal, "c");
  std::vector<std::string> Frame() {
    journal.clear();
    world.Step();
    return journal;
  }
};

using Names = std::vector<std::string>;

TEST(SleepingBehaviours, ASleeperIsSkippedAndWakesAtItsOwnPlace) {
  Three t;
  EXPECT_EQ(t.Frame(), (Names{"a", "b", "c"}));
  t.b.Sleep();
  EXPECT_TRUE(t.b.IsSleeping());
  EXPECT_EQ(t.Frame(), (Names{"a", "c"}));
  t.b.Sleep();  // twice is once
  t.a.Sleep();
  EXPECT_EQ(t.Frame(), (Names{"c"}));
  t.b.Wake();
  t.b.Wake();  // twice is once
  EXPECT_EQ(t.Frame(), (Names{"b", "c"}));
  t.a.Wake();
  EXPECT_EQ(t.Frame(), (Names{"a", "b", "c"})) << "the first added is first again, not last";
}

// Within a walk the order stays as if the sleeper had been visited and done nothing.
TEST(SleepingBehaviours, SleepingAndWakingDuringTheWalk) {
  {
    Three t;  // sleeping in its own Update: the next one still runs this frame
    t.Frame();
    t.a.onUpdate = [](Sleeper& self) { self.Sleep(); };
    EXPECT_EQ(t.Frame(), (Names{"a", "b", "c"}));
    EXPECT_EQ(t.Frame(), (Names{"b", "c"}));
  }
  {
    Three t;  // woken by one before it: runs in the same walk
    t.Frame();
    t.c.Sleep();
    t.a.onUpdate = [&t](Sleeper&) { t.c.Wake(); };
    EXPECT_EQ(t.Frame(), (Names{"a", "b", "c"}));
  }
  {
    Three t;  // woken by one after it: its place has passed, it runs next frame
    t.Frame();
    t.a.Sleep();
    bool woken = false;
    t.c.onUpdate = [&t, &woken](Sleeper&) {
      if (!woken) t.a.Wake();
      woken = true;
    };
    EXPECT_EQ(t.Frame(), (Names{"b", "c"}));
    EXPECT_EQ(t.Frame(), (Names{"a", "b", "c"}));
  }
  {
    Three t;  // one put to sleep by an earlier one is not called; the rest are, once each
    t.Frame();
    t.a.onUpdate = [&t](Sleeper& self) {
      t.b.Sleep();
      self.Sleep();
    };
    EXPECT_EQ(t.Frame(), (Names{"a", "c"}));
    EXPECT_EQ(t.Frame(), (Names{"c"}));
  }
}

TEST(SleepingBehaviours, DestroyedSleepersAndWakersLeaveNoTrace) {
  Three t;
  t.Frame();
  t.a.Sleep();
  t.world.GetScene().Destroy(t.a.Object());
  t.world.GetScene().Destroy(t.b.Object());
  EXPECT_EQ(t.Frame(), (Names{"c"})) << "b is destroyed at the end of this frame";
  // Many more added and destroyed, so the emptied places are squeezed out.
  std::vector<Sleeper*> more;
  for (int i = 0; i < 20; ++i) more.push_back(&t.world.CreateWith<Sleeper>("m", t.journal, "m" + std::to_string(i)));
  t.Frame();
  for (Sleeper* s : more) t.world.GetScene().Destroy(s->Object());
  t.Frame();
  t.c.Sleep();
  t.c.Wake();
  EXPECT_EQ(t.Frame(), (Names{"c"}));
}

}  // namespace
