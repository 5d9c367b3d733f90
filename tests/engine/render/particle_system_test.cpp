/*
 * Advances particle systems in controlled steps and checks how particles are born, fly, age and
 * die, how many there may be, where their random numbers come from and how their settings load.
 * The fixture hands out a system whose public fields a test sets before advancing it, because the
 * burst comes out on the first advance. Simulate moves one system by an exact time, while Step
 * runs the whole world. Particles are still at age 0 after the frame that emits them, so lifetimes
 * count from the next one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "TestWorld.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"

namespace {

using engine::ParticleSystem;
using engine::Vec3;

// A system built in code, awake (so playing) but not yet stepped.
class ParticleSystemTest : public ::testing::Test {
 protected:
  // The construction scope lives until Make returns, so it covers both adding the component and
  // setting its speed. Zero speed keeps particles where they are born, which lets tests compare
  // positions exactly; tests about flight set their own range.
  ParticleSystem& Make(Vec3 at = Vec3(0.0f)) {
    engine::SceneObject& object = world.Create("Effect");
    object.GetTransform().SetPosition(at);
    engine::Scene::ConstructionScope building(world.GetScene());
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    system.startSpeed = {0.0f, 0.0f};
    return system;
  }

  // GoogleTest builds a new fixture for each test, so no system is carried over from one test to
  // the next. Calls to Make within one test share this world.
  testing_support::TestWorld world;
};

TEST_F(ParticleSystemTest, BurstComesOutAtTheObjectOnItsFirstFrame) {
  ParticleSystem& system = Make();
  system.burstCount = 12;
  // Placed after it was made, as an effect is: the burst starts where it was put.
  system.GetTransform().SetPosition({3, 4, 5});
  // Making the system emits nothing by itself; otherwise the burst would come out at the old
  // place.
  EXPECT_EQ(system.ParticleCount(), 0u);
  world.Step();
  ASSERT_EQ(system.ParticleCount(), 12u);
  for (const engine::Particle& p : system.Particles()) {
    EXPECT_EQ(p.position, Vec3(3, 4, 5));
    EXPECT_FLOAT_EQ(p.life, 0.0f);
  }
  world.Step(5);
  EXPECT_EQ(system.ParticleCount(), 12u) << "one burst per cycle, not per frame";
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSystem& system = Make();
  system.burstCount = 8;
  system.startLifetime = {0.5f, 0.5f};
  system.duration = 0.2f;
  // The first call emits the burst at age 0, and the second brings it to 0.48 of 0.5 s, a life of
  // 0.96. The third makes the age 0.51, past the end.
  system.Simulate(0.01f);
  system.Simulate(0.48f);
  EXPECT_EQ(system.ParticleCount(), 8u);
  EXPECT_NEAR(system.Particles().front().life, 0.96f, 1e-4f);
  EXPECT_FALSE(system.IsPlaying()) << "a cycle of 0.2 s is over";
  // IsPlaying is about emitting and IsAlive about whether anything is left to show, so an effect
  // should be cleared away on the second, not the first.
  EXPECT_TRUE(system.IsAlive());
  system.Simulate(0.03f);
  EXPECT_EQ(system.ParticleCount(), 0u);
  EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, CountNeverExceedsTheCap) {
  ParticleSystem& system = Make();
  system.maxParticles = 50;
  system.burstCount = 40;
  system.rateOverTime = 1000.0f;
  system.looping = true;
  system.duration = 0.1f;
  // The cap is under pressure from the start: a burst of 40 plus about 16 streamed particles per
  // frame. Thirty frames are 0.5 s, or five cycles, so the looping burst also comes due again
  // while the system is full.
  for (int i = 0; i < 30; ++i) {
    system.Simulate(1.0f / 60.0f);
    ASSERT_LE(system.ParticleCount(), 50u) << "frame " << i;
  }
  EXPECT_EQ(system.ParticleCount(), 50u);
  // Emitting by hand obeys the same cap as the burst and the stream.
  system.Emit(1000);
  EXPECT_EQ(system.ParticleCount(), 50u);
  // A cap beyond the limit (set from code; content refuses it) is held to the limit.
  system.maxParticles = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(system.Capacity(), static_cast<std::size_t>(ParticleSystem::kParticleLimit));
}

TEST_F(ParticleSystemTest, OddFrameTimesAreHandledSoundly) {
  struct Case {
    const char* name;
    float dt;
    bool advances;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Time that is zero, negative or not a number must change nothing, while any positive time, even
  // infinity, counts as a long frame. A check for dt <= 0 alone would let NaN through, since that
  // comparison is false for it.
  const Case cases[] = {
      {"zero", 0.0f, false}, {"negative", -1.0f, false},
      {"-inf", -inf, false}, {"nan", std::numeric_limits<float>::quiet_NaN(), false},
      {"huge", 1e30f, true}, {"largest float", std::numeric_limits<float>::max(), true},
      {"+inf", inf, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem& system = Make();
    system.burstCount = 5;
    // After 0.1 s the stream owes about 1e29 particles. Converting that to an int is undefined in
    // C++, so the amount has to be limited before it is converted.
    system.rateOverTime = 1e30f;  // a stream that would owe more particles than an int holds
    system.looping = true;
    system.maxParticles = 20;
    system.startSpeed = {1.0f, 1.0f};
    system.gravity = 9.8f;
    system.drag = 1.0f;
    system.Simulate(0.1f);
    ASSERT_EQ(system.ParticleCount(), 20u);
    // A copy, not a reference, because the next Simulate changes the particles in place.
    const engine::Particle before = system.Particles().front();
    system.Simulate(c.dt);
    if (!c.advances) {
      ASSERT_EQ(system.ParticleCount(), 20u);
      EXPECT_EQ(system.Particles().front().position, before.position);
      EXPECT_EQ(system.Particles().front().age, before.age);
      continue;
    }
    // Everything alive died; the looping stream refilled the cap with new-born ones.
    ASSERT_EQ(system.ParticleCount(), 20u);
    for (const engine::Particle& p : system.Particles()) {
      // New particles must not inherit the huge time step: with speed, gravity and drag all set,
      // it would throw their positions to infinity or NaN.
      EXPECT_EQ(p.age, 0.0f);
      EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.position.z));
      EXPECT_TRUE(std::isfinite(p.size));
    }
    // An ordinary frame afterwards shows that the odd one left nothing behind that breaks the cap.
    system.Simulate(0.016f);
    EXPECT_LE(system.ParticleCount(), 20u);
  }
}

TEST_F(ParticleSystemTest, ParticlesFlyInTheConeAndStayInTheWorld) {
  ParticleSystem& system = Make({0, 1, 0});
  system.burstCount = 200;
  system.maxParticles = 200;
  system.startSpeed = {2.0f, 4.0f};
  system.spreadAngle = 10.0f;
  system.direction = {0, 0, 1};
  // Turned so that its +z points along the world's +x.
  system.GetTransform().SetRotation(engine::Euler({0, 90, 0}));
  system.Simulate(0.01f);
  ASSERT_EQ(system.ParticleCount(), 200u);
  for (const engine::Particle& p : system.Particles()) {
    const float speed = glm::length(p.velocity);
    EXPECT_GE(speed, 2.0f - 1e-4f);
    EXPECT_LE(speed, 4.0f + 1e-4f);
    // The spread is measured from the axis to the edge of the cone, not across it: with 10 degrees
    // the cosine to the axis is at least about 0.985.
    EXPECT_GE(glm::dot(p.velocity / speed, Vec3(1, 0, 0)), std::cos(glm::radians(10.0f)) - 1e-4f);
  }
  const Vec3 first = system.Particles().front().position;
  system.GetTransform().SetPosition({50, 50, 50});
  system.Simulate(0.1f);
  // The distance flown is speed times 0.1 s, at most 0.4. Had the particles followed the object,
  // they would have jumped by more than 80.
  EXPECT_NEAR(glm::length(system.Particles().front().position - first),
              0.1f * glm::length(system.Particles().front().velocity), 1e-3f)
      << "moving the object leaves its particles where they fly";
}

TEST_F(ParticleSystemTest, GravityColourAndSizeFollowTheLife) {
  ParticleSystem& system = Make();
  system.burstCount = 1;
  system.startLifetime = {1.0f, 1.0f};
  system.startSize = {2.0f, 2.0f};
  system.startColors = {{1.0f, 0.5f, 0.0f, 1.0f}};
  system.colorOverLife = {{1, 1, 1, 1}, {1, 1, 1, 0}};
  system.sizeOverLife = {1.0f, 0.0f};
  system.gravity = 10.0f;
  // This call only gives birth; the fifty after it bring the age to 0.5 s of 1 s. Alpha is then
  // halfway from 1 to 0, size is 2 * 0.5 = 1, and speed is -10 * 0.5 = -5. Green stays 0.5 because
  // the start colour is multiplied by the colour over life.
  system.Simulate(0.01f);
  for (int i = 0; i < 50; ++i) system.Simulate(0.01f);
  const engine::Particle& p = system.Particles().front();
  EXPECT_NEAR(p.life, 0.5f, 1e-4f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(p.color.g, 0.5f);
  EXPECT_NEAR(p.size, 1.0f, 1e-4f);
  EXPECT_NEAR(p.velocity.y, -5.0f, 1e-3f);
  // The exact fall is 10 * 0.5 * 0.5 / 2 = 1.25. Stepping gives 1.275 if velocity is updated
  // before position and 1.225 if after, and the range accepts both.
  EXPECT_LT(p.position.y, -1.2f);
  EXPECT_GT(p.position.y, -1.3f);
  // A shrunk object draws its particles smaller.
  system.GetTransform().SetLocalScale(Vec3(0.5f));
  system.Simulate(0.01f);
  // The scale reaches particles already in flight: at age 0.51 the size is 2 * 0.49 * 0.5 = 0.49.
  EXPECT_NEAR(system.Particles().front().size, 0.49f, 1e-3f);
}

TEST(ParticleSystemSeed, SameSeedSameEffect) {
  // Returns the positions as text, so a whole effect is compared in one go. The wide ranges of
  // speed and angle make a different seed show up in them.
  auto run = [](std::uint64_t seed) {
    testing_support::TestWorld world(seed);
    engine::SceneObject& object = world.Create("Effect");
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    system.burstCount = 30;
    system.startSpeed = {1.0f, 6.0f};
    system.spreadAngle = 180.0f;
    world.Step(10);
    std::string out;
    for (const engine::Particle& p : system.Particles())
      out += std::to_string(p.position.x) + "," + std::to_string(p.position.y) + ";";
    return out;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

// However many particles the looks ask for, the game's own draws stay the same.
TEST(ParticleSystemSeed, EffectsLeaveTheGamesDrawsAlone) {
  // Returns the first number drawn from the game's generator after the effect ran. If particles
  // used that generator, 500 of them would have moved it on and the two results would differ.
  auto nextGameDraw = [](int particles) {
    testing_support::TestWorld world(3);
    ParticleSystem& system = world.CreateWith<ParticleSystem>("Effect");
    system.burstCount = particles;
    system.maxParticles = particles;
    world.Step(2);
    // Proves that the particles were really emitted, without which equal draws would mean nothing.
    // It is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(system.ParticleCount(), static_cast<std::size_t>(particles));
    return engine::GameRandom().NextU32();
  };
  EXPECT_EQ(nextGameDraw(0), nextGameDraw(500));
}

TEST_F(ParticleSystemTest, LiveSystemsAreListedUntilDestroyed) {
  ParticleSystem& system = Make();
  // Taken before the destruction, this reference can still be asked afterwards whether the object
  // exists. The plain reference to the system must not be used after the Step below.
  engine::Ref<engine::SceneObject> object(&system.Object());
  const auto& all = ParticleSystem::All();
  EXPECT_NE(std::find(all.begin(), all.end(), &system), all.end());
  world.GetScene().Destroy(system.Object());
  world.Step();
  EXPECT_FALSE(object);
  // Holds only because this test made a single system; the list is shared by all live ones.
  EXPECT_TRUE(ParticleSystem::All().empty());
}

TEST_F(ParticleSystemTest, StopLetsParticlesPlayOutAndPlayStartsAgain) {
  ParticleSystem& system = Make();
  system.burstCount = 3;
  system.looping = true;
  system.duration = 0.1f;
  system.Simulate(0.01f);
  system.Stop();
  // Five cycles' worth of time passes without a new burst, and the first three particles live on.
  system.Simulate(0.5f);
  EXPECT_EQ(system.ParticleCount(), 3u);
  system.Play();
  system.Play();  // already playing: no second burst
  // Play begins a new cycle with its own burst: 3 + 3 = 6. A burst for each Play call would give
  // 9.
  system.Simulate(0.01f);
  EXPECT_EQ(system.ParticleCount(), 6u);
  system.Clear();
  EXPECT_EQ(system.ParticleCount(), 0u);
  // False straight after Clear, even though the system loops and Stop was not called again.
  EXPECT_FALSE(system.IsAlive());
}

TEST(ParticleSystemContent, FieldsLoadAndNonsenseIsRefused) {
  engine::ComponentRegistry registry;
  registry.Register<ParticleSystem>("ParticleSystem");
  engine::ContentLibrary good(registry);
  good.AddTemplateFile("t/sparks.json", R"({ "components": { "ParticleSystem": {
    "playOnAwake": false, "looping": true, "duration": 2, "burstCount": 7, "rateOverTime": 3,
    "maxParticles": 64, "startLifetime": [0.5, 1], "startSpeed": [1, 2], "startSize": [0.1, 0.2],
    "startColors": ["#ff0000", "#00ff00"], "direction": [0, 0, 1], "spreadAngle": 45, "shapeRadius": 0.5,
    "gravity": 4, "drag": 0.5, "colorOverLife": ["#ffffff", "#ffffff00"], "sizeOverLife": [1, 0.5, 0] } } })");
  ASSERT_TRUE(good.Build());
  testing_support::TestWorld world;
  auto* system = good.FindTemplate("sparks")->Instantiate(world.GetScene()).GetComponent<ParticleSystem>();
  ASSERT_NE(system, nullptr);
  // Without playOnAwake the copy waits for Play; the fixture's systems start by themselves.
  EXPECT_FALSE(system->IsPlaying());
  EXPECT_EQ(system->burstCount, 7);
  EXPECT_EQ(system->startColors.size(), 2u);
  EXPECT_EQ(system->sizeOverLife.size(), 3u);

  engine::ContentLibrary bad(registry);
  bad.AddTemplateFile("t/bad.json", R"({ "components": { "ParticleSystem": {
    "startLifetime": [0, 0], "startSize": [2, 1], "maxParticles": 1000000, "spreadAngle": 270, "duration": 0 } } })");
  // Each of the five fields is wrong in its own way, for instance a size range whose end lies
  // below its start. One Build must report them all instead of stopping at the first.
  EXPECT_FALSE(bad.Build());
  // Joined into one text, so the check does not depend on the order of the problems or their exact
  // wording.
  std::string problems;
  for (const auto& p : bad.Problems()) problems += p.ToString() + "\n";
  for (const char* field : {"startLifetime", "startSize", "maxParticles", "spreadAngle", "duration"})
    EXPECT_NE(problems.find(std::string("ParticleSystem.") + field), std::string::npos) << field << "\n" << problems;
}

}  // namespace
