/*
 * Checks how a singleton class finds, creates or refuses its instance, and what it logs on each
 * path. Small classes derived from the template stand beside the real Pauser, and every test
 * places or omits objects in a new world before asking for Instance. An active placed object is
 * used, a missing one is created, and once an object of the class has been destroyed the answer is
 * null. The captured log tells apart messages given once from those repeated on each call.
 */
#include "rules/framework/Singleton.h"

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "rules/framework/Pauser.h"

namespace {

using engine::LogLevel;
using testing_support::TestWorld;

// The class passes itself as the template argument, so each such class has its own instance and
// its own refusal. The name below is the one used in log messages and for created objects.
struct Screens final : Tools::Singleton<Screens> {
  static constexpr std::string_view kQualifiedName = "Script.UI";
};
struct Spine final : Tools::Singleton<Spine> {
  static constexpr std::string_view kQualifiedName = "Level";
};
struct Pointer final : Tools::Singleton<Pointer> {
  static constexpr std::string_view kQualifiedName = "InputManager";
};

TEST(Singleton, FindsThePlacedInstanceAndLogsOnlyOnce) {
  TestWorld world;
  Spine& placed = world.CreateWith<Spine>("Level");
  // Anything logged while the object was placed is dropped, so the count below covers only the
  // Instance calls.
  world.Log().Clear();

  EXPECT_EQ(Spine::Instance(), &placed);
  EXPECT_EQ(Spine::Instance(), &placed);

  ASSERT_EQ(world.Log().Lines().size(), 1u);
  EXPECT_EQ(world.Log().Lines()[0].level, LogLevel::Info);
  EXPECT_EQ(world.Log().Lines()[0].text, "[Singleton] Using instance already created: Level");
}

TEST(Singleton, CreatesAMissingInstanceOnFirstUse) {
  TestWorld world;
  Tools::Pauser* pauser = Tools::Pauser::Instance();
  ASSERT_NE(pauser, nullptr);
  EXPECT_EQ(pauser->Object().Name(), "(singleton) Tools.Pauser");
  EXPECT_TRUE(pauser->Object().IsPersistent());
  EXPECT_EQ(world.Log().Texts(LogLevel::Info),
            std::vector<std::string>{"[Singleton] An instance of Tools.Pauser is needed in the scene, so "
                                     "'(singleton) Tools.Pauser (SceneObject)' was created with DontDestroyOnLoad."});

  world.Log().Clear();
  EXPECT_EQ(Tools::Pauser::Instance(), pauser);
  EXPECT_TRUE(world.Log().Lines().empty());
  // One object in the scene proves that the second call reused the first call's object.
  EXPECT_EQ(world.GetScene().ObjectCount(), 1u);
}

TEST(Singleton, TwoInScenePicksTheFirstWithOneError) {
  TestWorld world;
  Screens& first = world.CreateWith<Screens>("UI first");
  world.CreateWith<Screens>("UI second");

  EXPECT_EQ(Screens::Instance(), &first);
  EXPECT_EQ(Screens::Instance(), &first);
  // Two calls give one error, because the second returns the remembered choice without searching
  // again.
  EXPECT_EQ(world.Log().Texts(LogLevel::Error),
            std::vector<std::string>{"[Singleton] Something went really wrong  - there should never be more than 1 "
                                     "singleton! Reopening the scene might fix it."});
  EXPECT_TRUE(world.Log().Texts(LogLevel::Info).empty());
}

TEST(Singleton, InactiveObjectsAreNotFound) {
  TestWorld world;
  Spine& hidden = world.CreateWith<Spine>("hidden");
  hidden.Object().SetActive(false);
  Spine* found = Spine::Instance();
  ASSERT_NE(found, nullptr);
  // The search passes over the inactive object, so a second one is created under the singleton
  // name.
  EXPECT_NE(found, &hidden);
  EXPECT_EQ(found->Object().Name(), "(singleton) Level");
}

TEST(Singleton, RefusesForeverOnceOneWasDestroyed) {
  TestWorld world;
  Pointer& input = world.CreateWith<Pointer>("Input");
  Spine& spine = world.CreateWith<Spine>("Level");
  ASSERT_EQ(Pointer::Instance(), &input);
  world.GetScene().Destroy(input.Object());
  // The step lets the destruction finish before the log is cleared and Instance is asked again.
  world.Step();
  world.Log().Clear();

  const std::string warning =
      "[Singleton] Instance 'InputManager' already destroyed on application quit. Won't create again - returning "
      "null.";
  EXPECT_EQ(Pointer::Instance(), nullptr);
  EXPECT_EQ(Pointer::Instance(), nullptr);
  // Unlike the found and created messages, the refusal is logged on every call.
  EXPECT_EQ(world.Log().Texts(LogLevel::Warning), (std::vector<std::string>{warning, warning}));
  // Placing a fresh one does not revive the class.
  world.CreateWith<Pointer>("Input again");
  EXPECT_EQ(Pointer::Instance(), nullptr);
  // Other classes are unaffected.
  EXPECT_EQ(Spine::Instance(), &spine);
}

TEST(Singleton, RefusalComesBeforeTheRememberedInstance) {
  TestWorld world;
  Spine& live = world.CreateWith<Spine>("Level");
  ASSERT_EQ(Spine::Instance(), &live);
  Spine& extra = world.CreateWith<Spine>("Level copy");
  // The destroyed object is not the remembered one, yet its end alone makes the class refuse, even
  // though the live instance is still in the scene.
  world.GetScene().Destroy(extra.Object());
  world.Step();
  EXPECT_EQ(Spine::Instance(), nullptr);
}

TEST(Singleton, QuitForgetsTheInstanceThenRefuses) {
  TestWorld world;
  Spine& spine = world.CreateWith<Spine>("Level");
  ASSERT_EQ(Spine::Instance(), &spine);
  world.GetEngine().Quit();
  // Quitting empties the scene, so returning the remembered pointer would hand out a destroyed
  // object.
  EXPECT_EQ(world.GetScene().ObjectCount(), 0u);
  EXPECT_EQ(Spine::Instance(), nullptr);
}

struct Woken final : Tools::Singleton<Woken> {
  static constexpr std::string_view kQualifiedName = "Test.Woken";
  void Awake() override { awake = true; }
  bool awake = false;
};

TEST(Singleton, CreatedInstanceIsAwakeBeforeInstanceReturns) {
  TestWorld world;
  // No frame is stepped here, so Awake has to run inside the Instance call itself.
  EXPECT_TRUE(Woken::Instance()->awake);
}

}  // namespace
