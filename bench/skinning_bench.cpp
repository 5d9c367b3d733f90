// The character's body on the CPU: one deformation (blend shapes, then bones) after a
// bone moved, as every frame of the ride makes one, and a call when nothing moved.
#include <benchmark/benchmark.h>

#include <string>

#include "HandBuiltRig.h"
#include "engine/Engine.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace {

using engine::Vec3;

// The renderer and the arm are raw pointers into the engine's scene, so they hold only while this
// Figure lives. Each benchmark builds its own before its timed loop.
struct Figure {
  engine::Engine engine;
  engine::SkinnedMeshRenderer* renderer = nullptr;
  engine::Transform* arm = nullptr;

  Figure() {
    engine::Scene& scene = engine.GetScene();
    const hand_built_rig::Rig rig = hand_built_rig::Build(scene);
    engine::SceneObject& root = *rig.root;
    engine::SceneObject& hips = *rig.hips;
    engine::SceneObject& chest = *rig.chest;
    renderer = &scene.CreateObject("Figure", &root.GetTransform()).AddComponent<engine::SkinnedMeshRenderer>();
    std::string error;
    auto built = engine::HumanoidFigure::Build(renderer->GetTransform(), hips.GetTransform(), {}, error);
    renderer->SetSharedMesh(built->mesh, built->bones);
    // Both blend shapes get a weight above zero, so a deformation has shapes to blend as well as
    // bones to follow.
    renderer->SetBlendShapeWeight(0, 60.0f);
    renderer->SetBlendShapeWeight(1, 100.0f);
    arm = chest.GetTransform().Find("LeftUpperArm");
  }
};

void BM_DeformAfterABoneMoved(benchmark::State& state) {
  Figure figure;
  float angle = 0.0f;
  for (auto _ : state) {
    // The angle grows on every pass (0.5, 1.0, 1.5), so the arm never gets the rotation it already
    // has and the mesh has a change to follow.
    angle += 0.5f;
    figure.arm->SetLocalRotation(engine::AngleAxis(angle, {1, 0, 0}));
    benchmark::DoNotOptimize(figure.renderer->CurrentMesh());
  }
  // Read after the loop, so the count adds nothing to the measured time.
  state.counters["vertices"] = static_cast<double>(figure.renderer->CurrentMesh()->Vertices().size());
}
BENCHMARK(BM_DeformAfterABoneMoved);

void BM_CurrentMeshWhenNothingMoved(benchmark::State& state) {
  Figure figure;
  // This untimed call does the first deformation; without it the first timed pass would include
  // that work.
  figure.renderer->CurrentMesh();
  for (auto _ : state) benchmark::DoNotOptimize(figure.renderer->CurrentMesh());
}
BENCHMARK(BM_CurrentMeshWhenNothingMoved);

void BM_BuildTheFigure(benchmark::State& state) {
  Figure figure;
  for (auto _ : state) {
    std::string error;
    // The renderer's first bone goes in where the constructor passed the hips.
    benchmark::DoNotOptimize(engine::HumanoidFigure::Build(figure.renderer->GetTransform(),
                                                           *figure.renderer->Bones().front().Get(), {}, error));
  }
}
BENCHMARK(BM_BuildTheFigure);

}  // namespace
