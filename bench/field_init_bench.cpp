// The road build of Field::Init (LayOutRoad) on a 1,000-row level: what runs at every level start
// (road blocks, holes, kerbs, finish and rails, each a template copy). Reports cells
// laid per second (cells_laid; a thousandth of it per millisecond). Also the end of such
// a level: destroying the field.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "engine/content/ContentDirectory.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/GameContent.h"
#include "rules/field/Field.h"
#include "rules/framework/SingletonRecords.h"

namespace {

constexpr const char* kLongLevel = R"({
  "extends": "field_base",
  "components": { "Field": { "Length": 1000, "SkipRows": 1, "_values": [1, 2, 4, 8, 16, 6, 0] } }
})";

// The shipped content with one long level added.
game::GameContent& Content() {
  static game::GameContent content;
  static const bool loaded = [] {
    const auto root = std::filesystem::path(ROADFILL_CONTENT_DIR);
    engine::AddContentDirectory(content.Library(), root);
    content.Library().AddTemplateFile("bench/long_level.json", kLongLevel);
    return content.Library().Build();
  }();
  if (!loaded) std::fputs(content.ProblemText().c_str(), stderr);
  return content;
}

void BM_FieldInit1000Rows(benchmark::State& state) {
  engine::Log::SetMinLevel(engine::LogLevel::Warning);  // as in a release build
  const engine::TemplateRef<Field> level(Content().Library().FindTemplate("long_level"));
  std::size_t cells = 0, objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Tools::SingletonRecords::ResetAllForTests();
    auto engine = std::make_unique<engine::Engine>(1);
    Field* field = level.Instantiate(engine->GetScene());
    state.ResumeTiming();

    // The road alone: the start-up hand-over needs the whole scene (screens, cameras).
    field->LayOutRoad();

    state.PauseTiming();
    cells = field->Road().size();
    objects = engine->GetScene().ObjectCount();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["cells"] = static_cast<double>(cells);
  state.counters["objects"] = static_cast<double>(objects);
  // Cells laid per second of Init (divide by 1000 for cells per millisecond).
  state.counters["cells_laid"] =
      benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FieldInit1000Rows)->Unit(benchmark::kMillisecond);

// Leaving the level: the field and everything it made go at the end of the frame (the
// time measured); the memory of its plain pieces is freed over the frames after
// (late_frames of them; late_frame_us, the dearest of them, a mean over the iterations;
// not in the time).
void BM_FieldDestroy1000Rows(benchmark::State& state) {
  engine::Log::SetMinLevel(engine::LogLevel::Warning);
  const engine::TemplateRef<Field> level(Content().Library().FindTemplate("long_level"));
  double lateWorstSum = 0.0;  // each iteration's dearest later frame, summed
  int lateFrames = 0, iterations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Tools::SingletonRecords::ResetAllForTests();
    auto engine = std::make_unique<engine::Engine>(1);
    Field* field = level.Instantiate(engine->GetScene());
    field->LayOutRoad();
    state.ResumeTiming();

    engine->GetScene().Destroy(field->Object());
    engine->GetScene().FlushDestroyed();

    state.PauseTiming();
    lateFrames = 0;
    double lateWorst = 0.0;
    while (engine->GetScene().LateDeletesLeft() > 0) {
      const auto t0 = std::chrono::steady_clock::now();
      engine->GetScene().FlushDestroyed();  // one later frame's share
      const auto t1 = std::chrono::steady_clock::now();
      lateWorst = std::max(lateWorst, std::chrono::duration<double, std::micro>(t1 - t0).count());
      ++lateFrames;
    }
    lateWorstSum += lateWorst;
    ++iterations;
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["late_frames"] = lateFrames;
  state.counters["late_frame_us"] = iterations > 0 ? lateWorstSum / iterations : 0.0;
}
BENCHMARK(BM_FieldDestroy1000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
