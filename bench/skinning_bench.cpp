// The character's body on the CPU: one deformation (blend shapes, then bones) after a
// bone moved, as every frame of the ride makes one, and a call when nothing moved.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace {

using engine::Vec3;

struct Figure {
  engine::Engine engine;
  engine::SkinnedMeshRenderer* renderer = nullptr;
  engine::Transform* arm = nullptr;

  Figure() {
    engine::Scene& scene = engine.GetScene();
    engine::SceneObject& root = scene.CreateObject("Hero");
    auto bone = [&](const std::string& name, engine::SceneObject& parent, Vec3 at) -> engine::SceneObject& {
      engine::SceneObject& b = scene.CreateObject(name, &parent.GetTransform());
      b.GetTransform().SetLocalPosition(at);
      return b;
    };
    engine::SceneObject& hips = bone("Hips", root, {0, 0.3f, 0});
    engine::SceneObject& chest = bone("Chest", bone("Spine", hips, {0, 0.35f, 0}), {0, 0.4f, 0});
    bone("Head", bone("Neck", chest, {0, 0.5f, 0}), {0, 0.2f, 0});
    for (const float side : {-1.0f, 1.0f}) {
      const std::string s = side < 0 ? "Left" : "Right";
      engine::SceneObject& upperArm = bone(s + "UpperArm", chest, {0.52f * side, 0.38f, 0});
      bone(s + "Hand", bone(s + "LowerArm", upperArm, {0.08f * side, -0.55f, 0}), {0.04f * side, -0.52f, 0});
      engine::SceneObject& upperLeg = bone(s + "UpperLeg", hips, {0.26f * side, -0.08f, 0});
      bone(s + "Foot", bone(s + "LowerLeg", upperLeg, {0, -0.58f, 0}), {0, -0.56f, 0});
    }
    renderer = &scene.CreateObject("Figure", &root.GetTransform()).AddComponent<engine::SkinnedMeshRenderer>();
    std::string error;
    auto built = engine::HumanoidFigure::Build(renderer->GetTransform(), hips.GetTransform(), {}, error);
    renderer->SetSharedMesh(built->mesh, built->bones);
    renderer->SetBlendShapeWeight(0, 60.0f);
    renderer->SetBlendShapeWeight(1, 100.0f);
    arm = chest.GetTransform().Find("LeftUpperArm");
  }
};

void BM_DeformAfterABoneMoved(benchmark::State& state) {
  Figure figure;
  float angle = 0.0f;
  for (auto _ : state) {
    angle += 0.5f;
    figure.arm->SetLocalRotation(engine::AngleAxis(angle, {1, 0, 0}));
    benchmark::DoNotOptimize(figure.renderer->CurrentMesh());
  }
  state.counters["vertices"] = static_cast<double>(figure.renderer->CurrentMesh()->Vertices().size());
}
BENCHMARK(BM_DeformAfterABoneMoved);

void BM_CurrentMeshWhenNothingMoved(benchmark::State& state) {
  Figure figure;
  figure.renderer->CurrentMesh();
  for (auto _ : state) benchmark::DoNotOptimize(figure.renderer->CurrentMesh());
}
BENCHMARK(BM_CurrentMeshWhenNothingMoved);

void BM_BuildTheFigure(benchmark::State& state) {
  Figure figure;
  for (auto _ : state) {
    std::string error;
    benchmark::DoNotOptimize(engine::HumanoidFigure::Build(figure.renderer->GetTransform(),
                                                           *figure.renderer->Bones().front().Get(), {}, error));
  }
}
BENCHMARK(BM_BuildTheFigure);

}  // namespace
