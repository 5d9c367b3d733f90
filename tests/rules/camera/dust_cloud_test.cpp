/*
 * Checks how a dust cloud scatters copies of its puff template and shrinks them. Each cloud comes
 * out of a content library built from JSON held in the test, so reference lookup and instantiation
 * run as part of it. A cloud has its twenty copies as soon as it is instantiated, and stepping the
 * world then plays their particles and scales the children down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "rules/camera/DustCloud.h"

namespace {

using engine::Vec3;

// A puff template and a cloud template that copies it, loaded as the game loads them.
class DustCloudTest : public ::testing::Test {
 protected:
  DustCloudTest() {
    registry.Register<engine::ParticleSystem>("ParticleSystem");
    registry.Register<DustCloud>("DustCloud");
  }
  // A fresh copy of a cloud standing at `at`.
  DustCloud& Cloud(Vec3 at) {
    // The position is written into the template text, so each call builds a library of its own. It
    // is kept in the fixture because the instantiated cloud depends on it after this returns.
    auto& library = *libraries.emplace_back(std::make_unique<engine::ContentLibrary>(registry));
    library.AddTemplateFile("t/puff.json", R"({ "components": { "ParticleSystem": {
      "burstCount": 3, "startSpeed": [0, 0], "startLifetime": [5, 5] } } })");
    library.AddTemplateFile("t/cloud.json", R"({ "position": [)" + std::to_string(at.x) + "," + std::to_string(at.y) +
                                                "," + std::to_string(at.z) +
                                                R"(], "components": { "DustCloud": { "_chunk": "puff" } } })");
    EXPECT_TRUE(library.Build());
    return *library.FindTemplate("cloud")->Instantiate(world.GetScene()).GetComponent<DustCloud>();
  }

  // Declaration order matters here: members are destroyed in reverse, so the world goes first,
  // then the libraries, then the registry.
  engine::ComponentRegistry registry;
  std::vector<std::unique_ptr<engine::ContentLibrary>> libraries;  // outlive the scene's copies
  testing_support::TestWorld world;
};

TEST_F(DustCloudTest, ScattersTwentyCopiesInTheSquareAroundIt) {
  for (const Vec3 at : {Vec3(0, 0, 0), Vec3(4, 1.5f, 30)}) {
    SCOPED_TRACE(at.z);
    DustCloud& cloud = Cloud(at);
    const engine::Transform& t = cloud.GetTransform();
    ASSERT_EQ(t.ChildCount(), 20u);
    for (const engine::Transform* child : t.Children()) {
      const Vec3 p = child->Position();
      // The copies lie within 2 units either way: for the cloud at (4, 1.5, 30), x runs from 2 to
      // 6 and y from -0.5 to 3.5.
      EXPECT_GE(p.x, at.x - 2.0f);
      EXPECT_LE(p.x, at.x + 2.0f);
      EXPECT_GE(p.y, at.y - 2.0f);
      EXPECT_LE(p.y, at.y + 2.0f);
      EXPECT_FLOAT_EQ(p.z, at.z) << "every copy at the cloud's depth";
      EXPECT_NE(child->Object().GetComponent<engine::ParticleSystem>(), nullptr);
    }
  }
}

TEST_F(DustCloudTest, CopiesPlayWhereTheyStandAndShrinkEveryFrame) {
  DustCloud& cloud = Cloud({0, 0, 10});
  world.Step();
  for (const engine::Transform* child : cloud.GetTransform().Children()) {
    const auto* puff = child->Object().GetComponent<engine::ParticleSystem>();
    ASSERT_EQ(puff->ParticleCount(), 3u) << "each copy plays its burst";
    // Exact equality holds because the template gives the particles no start speed.
    EXPECT_EQ(puff->Particles().front().position, child->Position()) << "at the copy, not the template's origin";
  }
  // A child the cloud did not make shrinks too.
  engine::SceneObject& other = world.Create("Other", &cloud.Object());
  // With the step above this makes 60 frames for the cloud's own copies, a scale of about 0.298,
  // but 59 for the late child, about 0.304.
  world.Step(59);
  const engine::Transform* first = cloud.GetTransform().Children().front();
  EXPECT_NEAR(first->LocalScale().x, std::pow(0.98f, 60.0f), 1e-4f);
  EXPECT_NEAR(first->LocalScale().y, first->LocalScale().z, 1e-6f);
  EXPECT_NEAR(other.GetTransform().LocalScale().x, std::pow(0.98f, 59.0f), 1e-4f);
  world.Step(60);
  // After 120 frames the scale is 0.98 to the power 120, about 0.0885, which is just inside the
  // tolerance.
  EXPECT_NEAR(first->LocalScale().x, 0.0894f, 1e-3f);
}

TEST_F(DustCloudTest, FireAgainAddsTwentyMore) {
  DustCloud& cloud = Cloud({0, 0, 0});
  cloud.Fire();
  EXPECT_EQ(cloud.GetTransform().ChildCount(), 40u);
}

TEST_F(DustCloudTest, ACloudWithoutItsPuffIsRefused) {
  engine::ContentLibrary library(registry);
  library.AddTemplateFile("t/empty.json", R"({ "components": { "DustCloud": {} } })");
  EXPECT_FALSE(library.Build());
}

}  // namespace
