#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ContentFixtures.h"
#include "TestWorld.h"
#include "game/GameContent.h"
#include "rules/field/Field.h"
#include "rules/level/Level.h"

namespace {

using testing_support::TestWorld;

// The fixture base has levels a -> b -> c (c ends the chain); the scene's Level starts
// the chain at `first`. The content outlives the world, whose scene points into it.
class LevelFixture {
 public:
  explicit LevelFixture(const std::string& first = "a", const std::string& cars = "[]") {
    content_fixtures::AddFixtureTree(content_.Library(), "base", false);
    content_.Library().AddSceneFile("t/scene.json", R"({ "objects": [ { "name": "Level", "components": {
      "Level": { "_firstField": ")" + first + R"(" }, "SpawnTemplates": { "cars": )" +
                                                        cars + R"( } } } ] })");
    built_ = content_.Library().Build();
  }
  bool Built() const { return built_; }
  std::string Problems() const { return content_.ProblemText(); }
  const engine::Template* Find(const std::string& name) const { return content_.Library().FindTemplate(name); }

  Level& Boot() {
    EXPECT_TRUE(built_) << Problems();
    content_.InstantiateScene(world_.GetScene());
    return *Level::Instance();
  }
  TestWorld& World() { return world_; }
  // Which template the live field was copied from (a copy's root is named after it).
  std::string FieldName() const {
    Field* field = Level::Instance()->Field();
    return field != nullptr ? field->Object().Name() : "";
  }

 private:
  game::GameContent content_;
  TestWorld world_;
  bool built_ = false;
};

TEST(LevelChain, ThreeTemplatesCycle) {
  LevelFixture fixture;
  const engine::TemplateRef<Field> a(fixture.Find("a"));
  std::vector<std::string> used;
  for (int level = -1; level <= 6; ++level) used.push_back(Level::WalkChain(a, level).Get()->Name());
  EXPECT_EQ(used, (std::vector<std::string>{"a", "a", "b", "c", "a", "b", "c", "a"}));
}

TEST(LevelChain, OneTemplateServesEveryLevel) {
  LevelFixture fixture;
  const engine::TemplateRef<Field> c(fixture.Find("c"));
  for (int level : {0, 1, 2, 7}) EXPECT_EQ(Level::WalkChain(c, level).Get()->Name(), "c") << level;
}

TEST(LevelChain, StartLevelBuildsTheChainPositionAndLeavesTheIndexAlone) {
  LevelFixture fixture;
  Level& level = fixture.Boot();
  fixture.World().Step(3);
  for (int position : {1, 2, 3, 4}) {
    level.StartLevel(position);
    fixture.World().Step(3);
    EXPECT_EQ(fixture.FieldName(), std::string(1, "abcab"[position])) << position;
  }
  EXPECT_EQ(level.CurrentLevel(), 0);
}

TEST(LevelLifecycle, AtCreationSixtyFpsNoCoinsAndTheFirstFieldAfterTheThirdFrameEnd) {
  LevelFixture fixture;
  Level& level = fixture.Boot();
  EXPECT_EQ(fixture.World().GetEngine().Clock().TargetFrameRate(), 60);
  EXPECT_EQ(level.CurrentLevel(), 0);
  EXPECT_EQ(level.Coins(), 0);
  for (int frame = 1; frame <= 2; ++frame) {
    fixture.World().Step();
    EXPECT_EQ(level.Field(), nullptr) << "after frame " << frame;
  }
  fixture.World().Step();
  ASSERT_NE(level.Field(), nullptr);
  EXPECT_EQ(fixture.FieldName(), "a");
  EXPECT_EQ(level.Field()->Length, 31);  // Init has run: 10 rows built out
  EXPECT_TRUE(fixture.World().Log().Contains("Total holes 9"));
}

// Calls StartLevel from inside a frame's update phase, once, and notes what Field()
// reads right after.
class StartLevelOnUpdate final : public engine::Behaviour {
 public:
  int level = 0;
  bool armed = false;
  Field* seenAfterCall = nullptr;
  void Update() override {
    if (!armed) return;
    armed = false;
    Level::Instance()->StartLevel(level);
    seenAfterCall = Level::Instance()->Field();
  }
};

// Between StartLevel and the new build, Field() reads the old field, still whole, for
// the rest of the frame that destroyed it; from the end of that frame it reads
// nullptr (so a late delayed callback finds no field), until the new field is built at
// the end of the second frame after.
TEST(LevelLifecycle, WhatFieldReadsWhileTheNextLevelIsBuilt) {
  LevelFixture fixture;
  Level& level = fixture.Boot();
  auto& caller = fixture.World().CreateWith<StartLevelOnUpdate>("caller");
  fixture.World().Step(3);
  Field* old = level.Field();
  ASSERT_NE(old, nullptr);
  const std::size_t objectsWithOneField = fixture.World().GetScene().ObjectCount();

  caller.level = 1;
  caller.armed = true;
  fixture.World().Step();  // StartLevel runs in this frame
  EXPECT_EQ(caller.seenAfterCall, old);
  EXPECT_EQ(level.Field(), nullptr);
  fixture.World().Step();
  EXPECT_EQ(level.Field(), nullptr);
  fixture.World().Step();
  ASSERT_NE(level.Field(), nullptr);
  EXPECT_EQ(fixture.FieldName(), "b");
  // The old field went with everything it had made.
  EXPECT_EQ(fixture.World().GetScene().ObjectCount(), objectsWithOneField);
}

TEST(LevelLifecycle, TheOldFieldStaysWholeUntilTheFrameEnds) {
  LevelFixture fixture;
  Level& level = fixture.Boot();
  fixture.World().Step(3);
  const engine::Ref<Field> old(level.Field());
  ASSERT_TRUE(old);
  level.StartLevel(0);
  // Same frame: the old field is doomed but readable.
  EXPECT_EQ(level.Field(), old.Get());
  EXPECT_TRUE(old->Object().IsBeingDestroyed());
  EXPECT_EQ(old->HolesTotal(), 9);
  fixture.World().Step();
  EXPECT_EQ(level.Field(), nullptr);
  EXPECT_FALSE(old);
  fixture.World().Step(2);
  ASSERT_NE(level.Field(), nullptr);
  EXPECT_FALSE(level.Field()->Object().IsBeingDestroyed());
}

// A second StartLevel while the first one's build is still pending replaces it: one
// field lives afterwards, the one asked for last.
TEST(LevelLifecycle, AStartLevelBeforeThePendingBuildLeavesOneField) {
  LevelFixture fixture;
  Level& level = fixture.Boot();
  fixture.World().Step(3);
  level.StartLevel(1);
  fixture.World().Step();
  level.StartLevel(2);
  fixture.World().Step(6);
  EXPECT_EQ(fixture.World().GetScene().FindObjectsOfType<Field>().size(), 1u);
  EXPECT_EQ(fixture.FieldName(), "c");
}

TEST(LevelLifecycle, CoinsAreReadAndWritten) {
  LevelFixture fixture;
  Level& level = fixture.Boot();
  level.SetCoins(3);
  EXPECT_EQ(level.Coins(), 3);
}

TEST(LevelContent, AChainWithAChaseCarNeedsCarTemplates) {
  LevelFixture chase("chase");
  EXPECT_FALSE(chase.Built());
  EXPECT_EQ(chase.Problems(),
            "t/scene.json: Level: Level._firstField: no car templates (SpawnTemplates.cars), but level 'chase' has a "
            "chase car\n");
  EXPECT_TRUE(LevelFixture("chase", R"(["car"])").Built());
  // The chain a -> b -> c has no chase car: it needs no cars.
  EXPECT_TRUE(LevelFixture("a").Built());
}

}  // namespace
