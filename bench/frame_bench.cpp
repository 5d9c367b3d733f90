// Frame-loop costs of the engine core: per-frame dispatch of many behaviours, a
// remembered singleton's Instance, and many pending delays.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/core/CapturingLogSink.h"
#include "rules/framework/Pauser.h"
#include "rules/framework/SingletonRecords.h"

namespace {

class Spinner final : public engine::Behaviour {
 public:
  void Update() override { angle_ += engine::Time::Delta(); }
  float angle_ = 0.0f;
};

class Registry final : public Tools::Singleton<Registry> {
 public:
  static constexpr std::string_view kQualifiedName = "Bench.Registry";
};

void FrameWithBehaviours(benchmark::State& state) {
  // The library may call this function several times while it settles the iteration count, so each
  // call clears the singleton records before building its own engine.
  Tools::SingletonRecords::ResetAllForTests();
  engine::Engine engine;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine.GetScene().CreateObject("spinner").AddComponent<Spinner>();
  // Run before the timed loop, so the one-time start of the behaviours is not measured.
  engine.RunFrame(1.0 / 60.0);  // Start
  for (auto _ : state) engine.RunFrame(1.0 / 60.0);
  // Counts one item per behaviour per frame: 5,000 spinners over 10 frames make 50,000 items.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(FrameWithBehaviours)->Arg(5000)->Unit(benchmark::kMicrosecond);

void SingletonInstanceRemembered(benchmark::State& state) {
  Tools::SingletonRecords::ResetAllForTests();
  engine::CapturingLogSink quiet;
  engine::Engine engine;
  engine.GetScene().CreateObject("registry").AddComponent<Registry>();
  // The first lookup has to find the registry; done here, it leaves only the remembered path to
  // the loop.
  Registry::Instance();
  for (auto _ : state) benchmark::DoNotOptimize(Registry::Instance());
}
BENCHMARK(SingletonInstanceRemembered);

// 1,000 delays pending at every frame: each frame schedules 1000/60 new ones of about
// one second while as many fire.
void PendingDelays(benchmark::State& state) {
  Tools::SingletonRecords::ResetAllForTests();
  engine::CapturingLogSink quiet;
  engine::Engine engine;
  Tools::Pauser* pauser = Tools::Pauser::Instance();
  int fired = 0;
  auto schedule = [&](int n) {
    for (int i = 0; i < n; ++i)
      pauser->Delay(1000).ContinueWith(Tools::Pauser::Action::Free([&fired](Tools::Pauser&) { ++fired; }));
  };
  schedule(1000);
  // One simulated second of warm-up. The first 1,000 delays all fall due around its end, while 60
  // frames of 17 leave about 1,020 spread evenly, so the timed frames meet a steady trickle and
  // not one burst.
  for (int i = 0; i < 60; ++i) {
    schedule(17);
    engine.RunFrame(1.0 / 60.0);
  }
  for (auto _ : state) {
    // 1000/60 is about 16.7, rounded up to 17 to replace what fires each frame.
    schedule(17);
    engine.RunFrame(1.0 / 60.0);
  }
  state.counters["pending"] = static_cast<double>(engine.GetScene().Routines().PendingCount());
  benchmark::DoNotOptimize(fired);
}
BENCHMARK(PendingDelays)->Unit(benchmark::kMicrosecond);

}  // namespace
