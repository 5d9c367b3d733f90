#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TestWorld.h"
#include "engine/core/ListenerList.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using testing_support::TestWorld;

// Writes each lifecycle call to a shared journal: "name.Awake", "name.Start", ...
class Journal final : public engine::Behaviour {
 public:
  Journal(std::vector<std::string>& out, std::string name) : out_(out), name_(std::move(name)) {}
  void Awake() override { out_.push_back(name_ + ".Awake"); }
  void Start() override { out_.push_back(name_ + ".Start"); }
  void Update() override {
    out_.push_back(name_ + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDestroy() override { out_.push_back(name_ + ".OnDestroy"); }
  void OnApplicationPause(bool paused) override { out_.push_back(name_ + (paused ? ".Pause" : ".Resume")); }
  std::function<void(Journal&)> onUpdate;

 private:
  std::vector<std::string>& out_;
  std::string name_;
};

TEST(Scene, LifecycleOrderOfOneBehaviour) {
  std::vector<std::string> journal;  // outlives the world, which journals its teardown
  TestWorld world;
  world.CreateWith<Journal>("a", journal, "a");
  EXPECT_EQ(journal, std::vector<std::string>{"a.Awake"});  // at once, inside creation
  world.Step(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.Start", "a.Update", "a.Update"}));
}

TEST(Scene, InactiveObjectsSleepUntilActivated) {
  std::vector<std::string> journal;  // outlives the world, which journals its teardown
  TestWorld world;
  SceneObject& parent = world.Create("parent");
  parent.SetActive(false);
  SceneObject& child = world.Create("child", &parent);
  child.AddComponent<Journal>(journal, "c");
  world.Step(2);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());

  parent.SetActive(true);
  EXPECT_EQ(journal, std::vector<std::string>{"c.Awake"});
  world.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.Start", "c.Update"}));

  parent.SetActive(false);
  world.Step();
  EXPECT_EQ(journal.size(), 3u);
}

TEST(Scene, ConstructionScopeWakesOnlyTheWholeCopy) {
  std::vector<std::string> journal;  // outlives the world, which journals its teardown
  TestWorld world;
  {
    engine::Scene::ConstructionScope building(world.GetScene());
    SceneObject& root = world.Create("root");
    root.AddComponent<Journal>(journal, "root");
    world.Create("leaf", &root).AddComponent<Journal>(journal, "leaf");
    EXPECT_TRUE(journal.empty());
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"root.Awake", "leaf.Awake"}));
}

TEST(Scene, DestroyIsDeferredToTheEndOfTheFrame) {
  std::vector<std::string> journal;  // outlives the world, which journals its teardown
  TestWorld world;
  SceneObject& doomed = world.Create("doomed");
  doomed.AddComponent<Journal>(journal, "d");
  SceneObject& child = world.Create("child", &doomed);
  Ref<SceneObject> handle(&doomed);
  Ref<SceneObject> childHandle(&child);
  world.Step();
  journal.clear();

  world.GetScene().Destroy(doomed);
  EXPECT_TRUE(handle);  // still whole until the frame ends
  EXPECT_TRUE(doomed.IsBeingDestroyed());
  EXPECT_TRUE(child.IsBeingDestroyed());
  EXPECT_EQ(world.Find("doomed"), nullptr);
  world.Step();
  EXPECT_EQ(journal, std::vector<std::string>{"d.OnDestroy"});  // no Update once doomed
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(world.GetScene().ObjectCount(), 0u);
}

TEST(Scene, DestroyFromInsideItsOwnUpdate) {
  std::vector<std::string> journal;  // outlives the world, which journals its teardown
  TestWorld world;
  Journal& self = world.CreateWith<Journal>("self", journal, "s");
  Journal& other = world.CreateWith<Journal>("other", journal, "o");
  self.onUpdate = [&](Journal& j) { world.GetScene().Destroy(j.Object()); };
  Ref<Journal> handle(&self);
  world.Step();
  EXPECT_FALSE(handle);
  world.Step();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "o.Update"), 2);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "s.Update"), 1);
  (void)other;
}

TEST(Scene, DestroyAnotherObjectLaterInTheSameWalk) {
  std::vector<std::string> journal;  // outlives the world, which journals its teardown
  TestWorld world;
  Journal& killer = world.CreateWith<Journal>("killer", journal, "k");
  Journal& victim = world.CreateWith<Journal>("victim", journal, "v");
  Ref<Journal> victimHandle(&victim);
  world.Step();
  journal.clear();
  killer.onUpdate = [&](Journal&) {
    if (Journal* v = victimHandle.Get()) world.GetScene().Destroy(v->Object());
  };
  world.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"k.Update", "v.OnDestroy"}));
  EXPECT_FALSE(victimHandle);
}

engine::FrameRoutine DestroyAfterAWait(engine::Scene& scene, SceneObject& target) {
  co_await engine::WaitSeconds{0.05};
  scene.Destroy(target);
  co_await engine::WaitEndOfFrame{};
  ADD_FAILURE() << "a routine must not resume after its owner is destroyed";
}

TEST(Scene, DestroyFromARoutineOnTheSameObject) {
  TestWorld world;
  SceneObject& object = world.Create("routine owner");
  Ref<SceneObject> handle(&object);
  std::vector<std::string> journal;
  Journal& owner = object.AddComponent<Journal>(journal, "r");
  owner.StartRoutine(DestroyAfterAWait(world.GetScene(), object));
  world.Step(10);
  EXPECT_FALSE(handle);
  EXPECT_EQ(world.GetScene().Routines().PendingCount(), 0u);
}

class Listener final : public engine::Behaviour {
 public:
  void Hear(int) {
    ++heard;
    if (destroySelf) Object().GetScene().Destroy(Object());
  }
  int heard = 0;
  bool destroySelf = false;
};

TEST(Scene, DestroyFromAListenerDuringDelivery) {
  TestWorld world;
  engine::ListenerList<int> event;
  Listener& first = world.CreateWith<Listener>("first");
  Listener& second = world.CreateWith<Listener>("second");
  first.destroySelf = true;
  event.Add(engine::Callback<int>::Bind(&first, &Listener::Hear));
  event.Add(engine::Callback<int>::Bind(&second, &Listener::Hear));
  event.Invoke(1);
  EXPECT_EQ(first.heard, 1);
  EXPECT_EQ(second.heard, 1);
  world.Step();
  event.Invoke(2);  // the dead listener is skipped
  EXPECT_EQ(second.heard, 2);
}

TEST(Scene, DestroyTwiceAndDestroyAChildOfADoomedParent) {
  TestWorld world;
  SceneObject& parent = world.Create("parent");
  SceneObject& child = world.Create("child", &parent);
  world.GetScene().Destroy(child);
  world.GetScene().Destroy(parent);
  world.GetScene().Destroy(parent);
  world.Step();
  EXPECT_EQ(world.GetScene().ObjectCount(), 0u);
}

TEST(Scene, BehavioursAddedDuringUpdateStartNextFrame) {
  std::vector<std::string> journal;  // outlives the world, which journals its teardown
  TestWorld world;
  Journal& spawner = world.CreateWith<Journal>("spawner", journal, "p");
  bool spawned = false;
  spawner.onUpdate = [&](Journal&) {
    if (!spawned) world.CreateWith<Journal>("late", journal, "late");
    spawned = true;
  };
  world.Step();
  EXPECT_EQ(journal.back(), "late.Awake");
  world.Step();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "late.Start"), 1);
  EXPECT_EQ(journal.back(), "late.Update");
}

TEST(Scene, PauseAndResumeReachActiveBehaviours) {
  std::vector<std::string> journal;  // outlives the world, which journals its teardown
  TestWorld world;
  world.CreateWith<Journal>("a", journal, "a");
  world.CreateWith<Journal>("hidden", journal, "h").Object().SetActive(false);
  journal.clear();
  world.GetEngine().Pause(true);
  world.GetEngine().Pause(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Pause", "a.Resume"}));
}

TEST(Scene, ObjectsDestroyedWhileOthersAreCreatedKeepSearchesInCreationOrder) {
  TestWorld world;
  for (int i = 0; i < 5; ++i) world.CreateWith<Listener>("l" + std::to_string(i));
  world.GetScene().Destroy(*world.Find("l1"));
  world.GetScene().Destroy(*world.Find("l3"));
  world.Step();
  world.CreateWith<Listener>("l5");
  std::vector<std::string> names;
  for (Listener* l : world.GetScene().FindObjectsOfType<Listener>()) names.push_back(l->Object().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"l0", "l2", "l4", "l5"}));
}

// Counts its updates and the pauses it hears.
class Ticker final : public engine::Behaviour {
 public:
  void Update() override { ++updates; }
  void OnApplicationPause(bool) override { ++pauses; }
  int updates = 0;
  int pauses = 0;
};

// Once most of a long level is gone its lists are squeezed a few hundred slots a
// frame; meanwhile objects are made and destroyed on both sides of the squeeze, and
// every search keeps the creation order, every update and pause reaches each
// behaviour once, and each destroy takes the object it names.
TEST(Scene, ListsSqueezedOverFramesKeepOrderUpdatesAndDestroys) {
  TestWorld world;
  engine::Scene& scene = world.GetScene();
  const std::size_t others = scene.ObjectCount();  // the world's own
  std::vector<Ref<Ticker>> alive;
  int made = 0;
  auto make = [&] { alive.emplace_back(&world.CreateWith<Ticker>("t" + std::to_string(made++))); };
  for (int i = 0; i < 3000; ++i) make();
  world.Step();
  // The first few stay, most of the rest go: thousands of slots to squeeze.
  for (std::size_t i = 10; i < alive.size(); ++i)
    if (i % 5 != 0) scene.Destroy(alive[i]->Object());
  std::erase_if(alive, [](const Ref<Ticker>& t) { return t->Object().IsBeingDestroyed(); });
  for (int frame = 0; frame < 40; ++frame) {
    std::vector<std::pair<int, int>> before;  // updates and pauses
    for (const Ref<Ticker>& t : alive) before.emplace_back(t->updates, t->pauses);
    world.Step();
    world.GetEngine().Pause(true);  // reaches every behaviour through the scene's own list
    world.GetEngine().Pause(false);
    for (std::size_t i = 0; i < alive.size(); ++i) {
      ASSERT_EQ(alive[i]->updates, before[i].first + 1) << "frame " << frame;
      ASSERT_EQ(alive[i]->pauses, before[i].second + 2) << "frame " << frame;
    }
    std::vector<Ticker*> found = scene.FindObjectsOfType<Ticker>();
    ASSERT_EQ(found.size(), alive.size());
    for (std::size_t i = 0; i < alive.size(); ++i) ASSERT_EQ(found[i], alive[i].Get()) << "frame " << frame;
    // One from the front, one from the back (squeezed or not yet), one new.
    scene.Destroy(alive[1]->Object());
    scene.Destroy(alive[alive.size() - 2]->Object());
    alive.erase(alive.end() - 2);
    alive.erase(alive.begin() + 1);
    make();
  }
  world.Step();
  EXPECT_EQ(scene.ObjectCount(), others + alive.size());
}

// A plain component whose destructor touches nothing but itself, counting deletions.
class QuietPart final : public engine::Component {
 public:
  explicit QuietPart(int& deleted) : deleted_(deleted) {}
  ~QuietPart() override { ++deleted_; }
  bool DeletesQuietly() const override { return true; }

 private:
  int& deleted_;
};

// A level's field goes in one frame for the game (every OnDestroy, every handle empty,
// gone from the scene's lists), but the memory of its thousands of plain pieces is freed
// over the next frames, a bounded number a frame; an object with anything else on it is
// deleted at once, and a scene that closes frees what is left.
TEST(Scene, PlainPiecesOfADestroyedTreeAreFreedOverTheNextFrames) {
  std::vector<std::string> journal;
  int deleted = 0;
  constexpr int kPieces = 2000;
  {
    TestWorld world;
    SceneObject& field = world.Create("field");
    field.AddComponent<Journal>(journal, "field");
    for (int i = 0; i < kPieces; ++i) world.Create("piece", &field).AddComponent<QuietPart>(deleted);
    SceneObject& tip = world.Create("tip", &field.GetTransform().Child(7)->Object());
    tip.AddComponent<QuietPart>(deleted);
    SceneObject& loud = world.Create("loud", &tip);
    loud.AddComponent<Journal>(journal, "loud");
    Ref<SceneObject> piece(&field.GetTransform().Child(3)->Object());
    Ref<QuietPart> part(field.GetTransform().Child(3)->Object().GetComponent<QuietPart>());
    Ref<SceneObject> tipHandle(&tip);
    world.Step();
    journal.clear();

    world.GetScene().Destroy(field);
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"field.OnDestroy", "loud.OnDestroy"}));
    EXPECT_FALSE(piece);
    EXPECT_FALSE(part);
    EXPECT_FALSE(tipHandle);
    EXPECT_EQ(world.GetScene().ObjectCount(), 0u);
    EXPECT_EQ(world.Find("piece"), nullptr);
    EXPECT_EQ(deleted, 0);  // none in the teardown's own frame
    EXPECT_EQ(world.GetScene().LateDeletesLeft(), static_cast<std::size_t>(kPieces + 1));

    int frames = 0;
    for (int last = 0; world.GetScene().LateDeletesLeft() > 0 && frames < 100; ++frames) {
      world.Step();
      EXPECT_LE(deleted - last, static_cast<int>(engine::Scene::kLateDeletesPerFrame));
      last = deleted;
    }
    EXPECT_EQ(deleted, kPieces + 1);
    EXPECT_EQ(frames, (kPieces + 1 + static_cast<int>(engine::Scene::kLateDeletesPerFrame) - 1) /
                          static_cast<int>(engine::Scene::kLateDeletesPerFrame));

    // Destroyed and not yet freed when the scene closes.
    SceneObject& more = world.Create("more");
    for (int i = 0; i < 10; ++i) world.Create("piece", &more).AddComponent<QuietPart>(deleted);
    world.GetScene().Destroy(more);
    world.Step();
    EXPECT_EQ(world.GetScene().LateDeletesLeft(), 11u);
  }
  EXPECT_EQ(deleted, kPieces + 1 + 10);
}

}  // namespace
