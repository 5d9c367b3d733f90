// What a frame of the game costs with no renderer: the whole game headless (content,
// services, physics world) on the longest shipped level, the bot playing through the
// pointer as a player would. Each frame is split into the game logic (everything but
// the physics step) and the physics step, reported as per-frame means in
// microseconds. Also what building each shipped level's field costs in memory: scene
// objects, heap allocations and the heap the built field holds.
//
// Each frame is Engine::RunFrame itself; a phase observer in the engine times the
// physics phase apart from the rest, so nothing here copies the frame's order.
//
// Counters of BM_FrameOnLongestLevel, in µs per frame over the run (the field's first
// frame to the finish): logic_us, physics_us, frame_us (their sum), p50_frame_us, p99_frame_us and
// worst_frame_us; p99_steady_frame_us, the p99 of each frame's median over the
// iterations (the game's own slow frames, without the ones this machine's load made);
// end_* over the frames from the finish to the end screen's tap;
// build_frame_us and teardown_frame_us, the frames that build and destroy the field;
// between_frames_worst_us, the dearest frame after the level before's teardown until the
// build; run_start_worst_us, the dearest of the run's first 30 frames (they free what the
// teardown left to delete late); level_change_worst_us, the dearest of all those (worst
// over the iterations, the others are means);
// bot_us, what the bot spends deciding each frame's pointer (not part of the frame).
// With ROADFILL_FRAME_TRACE=FILE set, every run frame of every iteration is written to
// FILE as CSV (iteration, frame, total and each phase in µs), to see which frames make
// the p99 and in which phase.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ShippedLevels.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "players/Bot.h"
#include "players/OutcomeWatcher.h"
#include "rules/field/Field.h"
#include "rules/framework/Pauser.h"
#include "rules/framework/SingletonRecords.h"
#include "rules/level/Level.h"
#include "shell/headless/GameSession.h"

// ---- heap counting: every plain C++ allocation of the process goes through here ----

namespace {
std::size_t g_allocations = 0;
std::size_t g_allocatedBytes = 0;

void* CountedAlloc(std::size_t size) {
  ++g_allocations;
  g_allocatedBytes += size;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameTime = 1.0 / 60.0;
constexpr std::uint64_t kSeed = 1;
constexpr int kFrameBudget = 40000;  // a stuck run still ends

double Micros(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

// Bytes in use on the C heap: the C++ allocations above and Bullet's own.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

std::filesystem::path ContentRoot() { return std::filesystem::path(ROADFILL_CONTENT_DIR); }

// ---- the shipped levels: content/levels/*.json ----

using shipped_levels::ShippedLevel;

// ---- one frame, phase by phase ----

constexpr int kPhaseCount = static_cast<int>(engine::FramePhase::destruction) + 1;
constexpr const char* kPhaseNames[kPhaseCount] = {"clock",   "input",     "starts", "updates",    "timeWaits",
                                                  "physics", "animation", "render", "endOfFrame", "destruction"};

struct FrameSplit {
  double logic = 0.0;               // µs: clock, input, starts, updates, time waits, animation, end of frame, flush
  double physics = 0.0;             // µs: PhysicsWorld::Step
  double phases[kPhaseCount] = {};  // µs in each phase (physics among them)
  double Total() const { return logic + physics; }
};

// Times each phase of a frame.
class PhaseTimer final : public engine::FramePhaseObserver {
 public:
  void PhaseBegan(engine::FramePhase) override { began_ = Clock::now(); }
  void PhaseEnded(engine::FramePhase phase) override {
    spent_[static_cast<int>(phase)] += Micros(began_, Clock::now());
  }
  void TakeInto(FrameSplit& split) {
    for (int i = 0; i < kPhaseCount; ++i) split.phases[i] = std::exchange(spent_[i], 0.0);
  }

 private:
  Clock::time_point began_;
  double spent_[kPhaseCount] = {};
};

// One Engine::RunFrame, split into the physics phase and the rest.
FrameSplit StepTimed(game::GameSession& session, double dt) {
  static PhaseTimer timer;
  session.GetEngine().SetPhaseObserver(&timer);
  const Clock::time_point t0 = Clock::now();
  session.Step(dt);
  const double total = Micros(t0, Clock::now());
  session.GetEngine().SetPhaseObserver(nullptr);
  FrameSplit split;
  timer.TakeInto(split);
  split.physics = split.phases[static_cast<int>(engine::FramePhase::physics)];
  split.logic = total - split.physics;
  return split;
}

struct PhaseSums {
  int frames = 0;
  double logic = 0.0;
  double physics = 0.0;
  double phases[kPhaseCount] = {};
  double worst = 0.0;              // the dearest single frame
  int worstAt = 0;                 // and its place in the phase (0: the phase's first frame)
  std::vector<double> totals;      // every frame's, for percentiles
  std::vector<FrameSplit> splits;  // every frame's phases, for a trace (ROADFILL_FRAME_TRACE)
  void Add(const FrameSplit& f) {
    if (f.Total() > worst) {
      worst = f.Total();
      worstAt = frames;
    }
    totals.push_back(f.Total());
    splits.push_back(f);
    ++frames;
    logic += f.logic;
    physics += f.physics;
    for (int i = 0; i < kPhaseCount; ++i) phases[i] += f.phases[i];
  }
  double MeanLogic() const { return frames > 0 ? logic / frames : 0.0; }
  double MeanPhysics() const { return frames > 0 ? physics / frames : 0.0; }
  double Mean() const { return MeanLogic() + MeanPhysics(); }
};

// The 99th percentile of each frame's median over the plays (every play is the same
// run): a frame slow in most plays is the game's own, one slow in a single play is
// this machine's scheduler taking the core, which the plain p99 counts alike.
double SteadyP99(const std::vector<std::vector<double>>& plays) {
  if (plays.empty()) return 0.0;
  std::size_t frames = plays.front().size();
  for (const std::vector<double>& play : plays) frames = std::min(frames, play.size());
  if (frames == 0) return 0.0;
  std::vector<double> medians, one;
  for (std::size_t f = 0; f < frames; ++f) {
    one.clear();
    for (const std::vector<double>& play : plays) one.push_back(play[f]);
    std::nth_element(one.begin(), one.begin() + static_cast<std::ptrdiff_t>(one.size() / 2), one.end());
    medians.push_back(one[one.size() / 2]);
  }
  std::sort(medians.begin(), medians.end());
  return medians[medians.size() * 99 / 100];
}

// One play of a level: the frame that builds the field, the run (from the field's first
// frame to the finish, the start prompt included), the end (from the finish to the end
// screen's tap) and the frame that tears the field down.
struct LevelRun {
  std::string error;
  game::Outcome outcome;
  FrameSplit build, teardown;
  PhaseSums between;  // the frames after the level before's teardown, until the build frame
  PhaseSums run, end;
  double bot = 0.0;             // µs over the run, deciding the pointer
  std::size_t objects = 0;      // in the scene at the finish
  int statics = 0, bodies = 0;  // in the physics world at the finish
  double awakeSum = 0.0;        // awake bodies summed over the run's frames
  int awakeMost = 0;
};

template <class StepFn>
LevelRun PlayOnce(game::GameSession& session, game::Bot& bot, game::OutcomeWatcher& watcher, StepFn step) {
  LevelRun result;
  enum class Stage { building, running, ending } stage = Stage::building;
  engine::Ref<Field> built;
  for (int frame = 0; frame < kFrameBudget; ++frame) {
    const Clock::time_point b0 = Clock::now();
    bot.BeforeFrame();
    const double botTime = Micros(b0, Clock::now());
    const FrameSplit split = step(session, kFrameTime);
    Field* field = Level::Instance()->Field();
    const std::optional<game::Outcome> outcome = watcher.AfterFrame();
    switch (stage) {
      case Stage::building:
        if (field != nullptr) {
          result.build = split;
          built = field;
          stage = Stage::running;
        } else {
          result.between.Add(split);
        }
        break;
      case Stage::running: {
        result.run.Add(split);
        result.bot += botTime;
        const int awake = session.Physics().AwakeBodyCount();
        result.awakeSum += awake;
        result.awakeMost = std::max(result.awakeMost, awake);
        if (outcome) {
          result.outcome = *outcome;
          result.objects = session.GetEngine().GetScene().ObjectCount();
          result.statics = session.Physics().StaticCount();
          result.bodies = session.Physics().BodyCount();
          stage = Stage::ending;
        }
        break;
      }
      case Stage::ending:
        if (built.Get() == nullptr) {  // the handle empties when the field is destroyed
          result.teardown = split;
          return result;
        }
        result.end.Add(split);
        break;
    }
  }
  result.error = "the level did not end within the frame budget";
  return result;
}

// The level played twice in a fresh session, the second play measured: the first
// meets the costs a session pays once (singletons found by a scan of the whole scene
// on their first use, the allocator's first growth), which a player reaching this
// level has long paid on the levels before it.
template <class StepFn>
LevelRun PlayLevel(const std::string& loopedLevelText, StepFn step) {
  LevelRun result;
  Tools::SingletonRecords::ResetAllForTests();
  Tools::Pauser::ResetIdsForTests();
  game::GameSession::Options options;
  options.content = ContentRoot();
  options.seed = kSeed;
  options.replacedTemplates["level01"] = loopedLevelText;
  {
    game::GameSession session(options);
    std::string problems;
    if (!session.Boot(problems)) {
      result.error = "the content was refused: " + problems;
      return result;
    }
    game::Bot bot(session.Pointer(), game::Bot::Options{});
    game::OutcomeWatcher watcher;
    result = PlayOnce(session, bot, watcher, step);
    if (result.error.empty()) result = PlayOnce(session, bot, watcher, step);
  }
  Tools::SingletonRecords::ResetAllForTests();
  return result;
}

// The frame on the longest level, the bot playing. One iteration is one PlayLevel (a
// fresh session each time, so every iteration plays the same run); its time is that of
// the measured play's frames alone.
void BM_FrameOnLongestLevel(benchmark::State& state, const ShippedLevel& level) {
  engine::Log::SetMinLevel(engine::LogLevel::Warning);
  state.SetLabel(std::to_string(level.length) + " rows");

  LevelRun last;
  PhaseSums run, end;
  double build = 0.0, teardown = 0.0, bot = 0.0, awake = 0.0;
  // The dearest frame of a level change: the teardown, the frames between, the build and
  // the run's first frames (which free what the teardown left to delete late).
  double changeWorst = 0.0, betweenWorst = 0.0, runStartWorst = 0.0;
  constexpr std::size_t kRunStartFrames = 30;
  int iterations = 0;
  std::ofstream trace;
  if (const char* path = std::getenv("ROADFILL_FRAME_TRACE")) {
    trace.open(path);
    trace << "iteration,frame,total";
    for (const char* name : kPhaseNames) trace << ',' << name;
    trace << '\n';
  }
  std::vector<std::vector<double>> plays;  // each iteration's run frames, for the steady p99
  for (auto _ : state) {
    last = PlayLevel(level.text, StepTimed);
    plays.push_back(last.run.totals);
    if (trace.is_open()) {
      for (std::size_t f = 0; f < last.run.splits.size(); ++f) {
        const FrameSplit& split = last.run.splits[f];
        trace << iterations << ',' << f << ',' << split.Total();
        for (const double phase : split.phases) trace << ',' << phase;
        trace << '\n';
      }
    }
    if (!last.error.empty()) {
      state.SkipWithError(last.error.c_str());
      return;
    }
    state.SetIterationTime((last.build.Total() + last.run.logic + last.run.physics + last.end.logic + last.end.physics +
                            last.teardown.Total()) *
                           1e-6);
    run.frames += last.run.frames;
    run.logic += last.run.logic;
    run.physics += last.run.physics;
    for (int i = 0; i < kPhaseCount; ++i) run.phases[i] += last.run.phases[i];
    run.totals.insert(run.totals.end(), last.run.totals.begin(), last.run.totals.end());
    if (last.run.worst > run.worst) {
      run.worst = last.run.worst;
      run.worstAt = last.run.worstAt;
    }
    end.frames += last.end.frames;
    end.logic += last.end.logic;
    end.physics += last.end.physics;
    build += last.build.Total();
    teardown += last.teardown.Total();
    betweenWorst = std::max(betweenWorst, last.between.worst);
    for (std::size_t i = 0; i < std::min(kRunStartFrames, last.run.totals.size()); ++i)
      runStartWorst = std::max(runStartWorst, last.run.totals[i]);
    changeWorst = std::max({changeWorst, betweenWorst, runStartWorst, last.build.Total(), last.teardown.Total()});
    bot += last.bot;
    awake += last.awakeSum;
    ++iterations;
  }
  if (iterations == 0) return;

  state.counters["logic_us"] = run.MeanLogic();
  state.counters["physics_us"] = run.MeanPhysics();
  state.counters["frame_us"] = run.Mean();
  // Where the run's frame goes, phase by phase (Engine::RunFrame's order).
  for (int i = 0; i < kPhaseCount; ++i)
    if (run.frames > 0) state.counters[std::string("phase_") + kPhaseNames[i] + "_us"] = run.phases[i] / run.frames;
  // The 99th percentile: the worst frame alone is mostly whatever else the machine did.
  std::sort(run.totals.begin(), run.totals.end());
  state.counters["p99_frame_us"] = run.totals.empty() ? 0.0 : run.totals[run.totals.size() * 99 / 100];
  // The median frame: on a shared machine the mean carries every frame the scheduler
  // took the core from; the median does not, so it compares builds more steadily.
  state.counters["p50_frame_us"] = run.totals.empty() ? 0.0 : run.totals[run.totals.size() / 2];
  state.counters["p99_steady_frame_us"] = SteadyP99(plays);
  state.counters["worst_frame_us"] = run.worst;
  state.counters["worst_frame_at"] = run.worstAt;
  state.counters["end_logic_us"] = end.MeanLogic();
  state.counters["end_physics_us"] = end.MeanPhysics();
  state.counters["build_frame_us"] = build / iterations;
  state.counters["teardown_frame_us"] = teardown / iterations;
  state.counters["between_frames_worst_us"] = betweenWorst;
  state.counters["run_start_worst_us"] = runStartWorst;
  state.counters["level_change_worst_us"] = changeWorst;
  state.counters["bot_us"] = run.frames > 0 ? bot / run.frames : 0.0;
  state.counters["run_frames"] = last.run.frames;
  state.counters["end_frames"] = last.end.frames;
  state.counters["won"] = last.outcome.won ? 1 : 0;
  state.counters["objects"] = static_cast<double>(last.objects);
  state.counters["statics"] = last.statics;
  state.counters["bodies"] = last.bodies;
  state.counters["awake_mean"] = run.frames > 0 ? awake / run.frames : 0.0;
  state.counters["awake_most"] = last.awakeMost;
}

// Building one shipped level's field: from Level::StartLevel until the field exists
// (three frame ends, then the field's template copy and Init), the level played as the
// first level. Reports the scene's objects with the field built and the field's own
// share, the C++ allocations made on the way (count and bytes, the old field's
// teardown included), and the heap the built field holds (the process's heap in use
// with the field, against the same scene just after the old field went; Bullet's own
// allocations included). Each iteration builds the field once more.
void BM_LevelFieldMemory(benchmark::State& state, const ShippedLevel& level) {
  engine::Log::SetMinLevel(engine::LogLevel::Warning);
  state.SetLabel(std::to_string(level.length) + " rows");
  Tools::SingletonRecords::ResetAllForTests();
  Tools::Pauser::ResetIdsForTests();
  game::GameSession::Options options;
  options.content = ContentRoot();
  options.seed = kSeed;
  options.replacedTemplates["level01"] = level.text;
  std::optional<game::GameSession> session(std::in_place, options);
  std::string problems;
  if (!session->Boot(problems)) {
    state.SkipWithError(problems.c_str());
    return;
  }
  auto stepUntilField = [&] {
    for (int i = 0; i < 10 && Level::Instance()->Field() == nullptr; ++i) session->Step(kFrameTime);
    return Level::Instance()->Field();
  };
  if (stepUntilField() == nullptr) {
    state.SkipWithError("the first field was never built");
    return;
  }

  std::size_t allocations = 0, allocatedBytes = 0, objects = 0, objectsBefore = 0, cells = 0;
  long long held = 0;
  int statics = 0, bodies = 0;
  for (auto _ : state) {
    const std::size_t a0 = g_allocations, b0 = g_allocatedBytes;
    Level::Instance()->StartLevel(0);
    session->Step(kFrameTime);  // the old field goes at this frame's end
    state.PauseTiming();
    const std::size_t heapBefore = HeapInUse();
    objectsBefore = session->GetEngine().GetScene().ObjectCount();
    state.ResumeTiming();
    Field* field = stepUntilField();
    state.PauseTiming();
    if (field == nullptr) {
      state.SkipWithError("the field was never built");
      break;
    }
    held = static_cast<long long>(HeapInUse()) - static_cast<long long>(heapBefore);
    allocations = g_allocations - a0;
    allocatedBytes = g_allocatedBytes - b0;
    objects = session->GetEngine().GetScene().ObjectCount();
    cells = field->Road().size();
    statics = session->Physics().StaticCount();
    bodies = session->Physics().BodyCount();
    state.ResumeTiming();
  }
  session.reset();
  Tools::SingletonRecords::ResetAllForTests();

  state.counters["cells"] = static_cast<double>(cells);
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["field_objects"] = static_cast<double>(objects - objectsBefore);
  state.counters["allocs"] = static_cast<double>(allocations);
  state.counters["alloc_bytes"] = benchmark::Counter(static_cast<double>(allocatedBytes), benchmark::Counter::kDefaults,
                                                     benchmark::Counter::kIs1024);
  state.counters["held_bytes"] =
      benchmark::Counter(static_cast<double>(held), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
  state.counters["statics"] = statics;
  state.counters["bodies"] = bodies;
}

// The frame benchmark runs on every level of the greatest Length (ties all run); the
// memory one on every shipped level.
const bool registered = [] {
  const std::vector<ShippedLevel> levels = shipped_levels::AloneInTheChain(ContentRoot());
  int longest = 0;
  for (const ShippedLevel& level : levels) longest = std::max(longest, level.length);
  for (const ShippedLevel& level : levels)
    if (level.length == longest)
      benchmark::RegisterBenchmark(("BM_FrameOnLongestLevel/" + level.name).c_str(), BM_FrameOnLongestLevel, level)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  for (const ShippedLevel& level : levels)
    benchmark::RegisterBenchmark(("BM_LevelFieldMemory/" + level.name).c_str(), BM_LevelFieldMemory, level)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
