// Costs of the physics bridge: a step with many static boxes and some dynamic bodies
// (asleep, or falling and put back by code), kinematic bodies moved by code, and a
// ray cast.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

struct Scene {
  engine::Engine engine;
  engine::PhysicsWorld physics{engine};
  std::vector<engine::SceneObject*> bodies;

  engine::SceneObject& Create(const char* name, Vec3 position) {
    engine::SceneObject& object = engine.GetScene().CreateObject(name);
    object.GetTransform().SetPosition(position);
    return object;
  }
  // A road of `count` boxes, five columns wide.
  void Statics(int count) {
    for (int i = 0; i < count; ++i)
      Create("block", Vec3(static_cast<float>(i % 5) - 2.0f, -0.5f, static_cast<float>(i / 5)))
          .AddComponent<engine::BoxCollider>();
  }
  void Bodies(int count, float height) {
    for (int i = 0; i < count; ++i) {
      engine::SceneObject& object =
          Create("ball", Vec3(static_cast<float>(i % 5) - 2.0f, height, static_cast<float>(i / 5) * 1.5f));
      object.AddComponent<engine::SphereCollider>().SetRadius(0.4f);
      object.AddComponent<engine::RigidBody>();
      bodies.push_back(&object);
    }
  }
};

void StepStaticsAndSleepingBodies(benchmark::State& state) {
  Scene scene;
  scene.Statics(static_cast<int>(state.range(0)));
  scene.Bodies(static_cast<int>(state.range(1)), 1.0f);
  for (int i = 0; i < 600; ++i) scene.physics.Step(kFrame);  // settle and fall asleep
  for (auto _ : state) scene.physics.Step(kFrame);
  state.counters["awake"] = scene.physics.AwakeBodyCount();
}
BENCHMARK(StepStaticsAndSleepingBodies)
    ->Args({5, 30})
    ->Args({500, 30})
    ->Args({2000, 30})
    ->Unit(benchmark::kMicrosecond);

// Bodies falling beside the road, put back on top by code every second (a teleport),
// so all of them are awake and some always touch the road.
void StepStaticsAndAwakeBodies(benchmark::State& state) {
  Scene scene;
  scene.Statics(static_cast<int>(state.range(0)));
  scene.Bodies(static_cast<int>(state.range(1)), 3.0f);
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 60 == 0)
      for (engine::SceneObject* body : scene.bodies) {
        Vec3 p = body->GetTransform().Position();
        body->GetTransform().SetPosition(Vec3(p.x, 3.0f, p.z));
      }
    scene.physics.Step(kFrame);
  }
  state.counters["awake"] = scene.physics.AwakeBodyCount();
}
BENCHMARK(StepStaticsAndAwakeBodies)->Args({5, 30})->Args({2000, 30})->Unit(benchmark::kMicrosecond);

// Kinematic bodies (food, the machine) moved by code every frame over the road.
void StepKinematicMovedByCode(benchmark::State& state) {
  Scene scene;
  scene.Statics(500);
  std::vector<engine::SceneObject*> movers;
  for (int i = 0; i < state.range(0); ++i) {
    engine::SceneObject& object = scene.Create("food", Vec3(static_cast<float>(i % 5) - 2.0f, 1.0f, 20.0f + i));
    object.AddComponent<engine::SphereCollider>().SetRadius(0.3f);
    object.AddComponent<engine::RigidBody>().SetKinematic(true);
    movers.push_back(&object);
  }
  for (auto _ : state) {
    for (engine::SceneObject* mover : movers) {
      engine::Transform& t = mover->GetTransform();
      Vec3 p = t.Position() + Vec3(0, 0, -4.0f * kFrame);
      if (p.z < 0.0f) p.z += 100.0f;
      t.SetPosition(p);
    }
    scene.physics.Step(kFrame);
  }
}
BENCHMARK(StepKinematicMovedByCode)->Arg(20)->Unit(benchmark::kMicrosecond);

// One ray down onto the road, as a tap on the screen does (the scene is read first).
void RaycastAmongStatics(benchmark::State& state) {
  Scene scene;
  scene.Statics(static_cast<int>(state.range(0)));
  scene.Bodies(30, 1.0f);
  for (int i = 0; i < 600; ++i) scene.physics.Step(kFrame);
  engine::RaycastHit hit;
  int hits = 0;
  for (auto _ : state) {
    hits += scene.physics.Raycast(engine::Ray{Vec3(0.3f, 10.0f, -10.0f), glm::normalize(Vec3(0, -1, 1))}, hit);
  }
  benchmark::DoNotOptimize(hits);
  if (hits == 0) state.SkipWithError("the ray missed the road");
}
BENCHMARK(RaycastAmongStatics)->Arg(5)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
