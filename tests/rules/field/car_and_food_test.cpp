// Two of the road's counting rules at their edges: the chase car gives up at a centre
// stack one blob short of complete and passes a complete one; food touching two eaters
// in the same step is eaten twice.
#include <gtest/gtest.h>

#include <string>

#include "RunFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "game/GameLayers.h"
#include "rules/field/Burger.h"
#include "rules/field/Car.h"
#include "rules/field/SpawnTemplates.h"
#include "rules/machine/Blob.h"
#include "rules/machine/Caret.h"
#include "rules/machine/Hero.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using run_fixture::RunFixture;

// A stack of blobs up to `top` in a cell, as the caret leaves it (each blob the cell's
// block in turn, the top one last).
void StackUpTo(Field& field, Machine& machine, Vec2 cell, int top) {
  for (int level = 0; level <= top; ++level) {
    Blob* blob = machine._caret->_blobPrefab.Instantiate();
    ASSERT_NE(blob, nullptr);
    blob->SetWorksite(field);
    blob->GetTransform().SetPosition(field.BlockWorldPosition(cell));
    blob->GetTransform().SetParent(&field.GetTransform(), true);
    blob->level = level;
    field.SetBlockAt(cell, &blob->Object());
  }
}

TEST(ChaseCar, AStackOneBlobShortStopsItAndACompleteOnePassesIt) {
  struct Case {
    int maxBlobLevel;
    int top;  // the stack's top level in both centre holes
    bool stops;
  };
  for (const Case c : {Case{5, 4, true}, Case{5, 5, false}, Case{6, 5, true}, Case{6, 6, false}, Case{5, 6, false}}) {
    SCOPED_TRACE("MaxBlobLevel " + std::to_string(c.maxBlobLevel) + ", stack to " + std::to_string(c.top));
    // Centre holes at rows 16 and 24; the machine is steered a column to their right,
    // so only the stacks laid here are in them.
    RunFixture run(R"({ "Length": 12, "_values": [4], "SkipRows": 8, "ChaseCarEnabled": true, "MaxBlobLevel": )" +
                   std::to_string(c.maxBlobLevel) + " }");
    Field& field = run.WaitForField();
    Car* car = field.ChaseCar();
    ASSERT_NE(car, nullptr);
    for (float row : {16.0f, 24.0f}) {
      ASSERT_EQ(field.GetObjectByGridPos({0.0f, row}), nullptr) << "row " << row << " is no open hole";
      StackUpTo(field, run.TheMachine(), {0.0f, row}, c.top);
    }
    run.Tap();
    run.Hold({0.3f, 0.0f});
    run.RunToFinish();
    run.Step(60);
    const float sz = field.BlockSize().Size().z;
    if (c.stops) {
      EXPECT_EQ(car->_mode, Car::Mode::idle);
      // It stands where it was when the stack came into the row ahead of it.
      EXPECT_LT(car->GetTransform().Position().z, 15.0f * sz);
      EXPECT_GT(car->GetTransform().Position().z, 13.0f * sz);
    } else {
      EXPECT_EQ(car->_mode, Car::Mode::chase);
      EXPECT_GT(car->GetTransform().Position().z, 25.0f * sz);
    }
  }
}

TEST(Food, ABurgerTouchingTwoEatersAtOnceIsEatenTwice) {
  struct Case {
    int eaters;      // boxes on the eaters' layer around the burger, all met in one step
    int otherLayer;  // and one box on a layer food does not touch
  };
  for (const Case c : {Case{1, 1}, Case{2, 0}, Case{3, 1}}) {
    RunFixture run(R"({ "Length": 60, "_values": [4], "SkipRows": 4 })");
    Field& field = run.WaitForField();
    const Vec3 at(0.0f, 30.0f, 300.0f);  // far above the road and ahead of the machine
    engine::Scene& scene = run.Session().GetEngine().GetScene();
    auto box = [&](int layer, float dx) {
      engine::SceneObject& object = scene.CreateObject("Eater");
      object.GetTransform().SetPosition(at + Vec3(dx, 0.0f, 0.0f));
      auto& collider = object.AddComponent<engine::BoxCollider>();
      collider.SetSize(Vec3(1.0f));
      collider.SetLayer(layer);
    };
    for (int i = 0; i < c.eaters; ++i) box(game::GameLayers::kEaters, 0.3f * static_cast<float>(i));
    for (int i = 0; i < c.otherLayer; ++i) box(0, -0.3f);
    run.Step();
    Burger* burger = field.Spawns().Burger.Instantiate();
    ASSERT_NE(burger, nullptr);
    burger->SetWorksite(field);
    burger->GetTransform().SetParent(&field.GetTransform(), true);
    burger->Init(at);
    engine::Ref<Burger> alive(burger);
    run.Step(3);
    EXPECT_FLOAT_EQ(field.ExtraWeight(), 0.2f * static_cast<float>(c.eaters)) << c.eaters << " eaters";
    EXPECT_FALSE(alive);
    // The progress is (0 filled - eaten) / holes: below zero, and the hero's figure is
    // animated past its starting weight of 100 towards 100 x (1 - progress).
    const float progress = field.Progress();
    EXPECT_FLOAT_EQ(progress, -field.ExtraWeight() / static_cast<float>(field.HolesTotal()));
    const Hero* hero = run.TheMachine()._hero.Get();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->_renderer.Get(), nullptr);
    run.Step(40);  // the figure's half-second animation
    const float rise = -100.0f * progress;
    EXPECT_NEAR(hero->_renderer->GetBlendShapeWeight(0), 100.0f + rise, 0.1f * rise) << c.eaters << " eaters";
  }
}

}  // namespace
