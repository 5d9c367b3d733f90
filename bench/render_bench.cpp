// What drawing costs, with the real GLES 3 renderer on an offscreen EGL context (Mesa:
// llvmpipe here, so the GPU's own work is done by the CPU too).
//
//   BM_SubmitMidRunFrame      CPU time to gather, cull, batch and submit one mid-run frame
//                             of the longest shipped level (no wait for the pixels).
//   BM_PlayedFrames           frames drawn as the bot plays on: instance bytes sent a frame.
//   BM_SoftwareFrame          the same frame drawn to the end (glFinish) at 390x844, and
//   BM_ClearOnlyFrame         a frame that only clears: their ratio is the scene's cost.
//   BM_DrawCallsByRoadLength  draw calls and instances of a frame on a road of 100 and
//                             1,000 rows (equal draw calls: instancing).
//   BM_StartToFirstFrame      from nothing to the first drawn frame: the game booted (content,
//                             scene), the renderer made, one frame drawn and finished.
// Counters: drawCalls, instances, triangles of the measured frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "ShippedLevels.h"
#include "engine/Engine.h"
#include "engine/backend/offscreen/EglOffscreenContext.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RendererGrid.h"
#include "engine/render/SceneDrawList.h"
#include "engine/render/gl/GlOffscreenTarget.h"
#include "engine/render/gl/GlRenderer.h"
#include "players/Bot.h"
#include "rules/field/Field.h"
#include "rules/framework/Pauser.h"
#include "rules/framework/SingletonRecords.h"
#include "rules/level/Level.h"
#include "shell/headless/GameSession.h"

namespace {

constexpr int kWidth = 390, kHeight = 844;

engine::EglOffscreenContext& Context() {
  static engine::EglOffscreenContext context;
  static bool made = [] {
    std::string error;
    if (!context.Create(error)) std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    return true;
  }();
  (void)made;
  return context;
}

// The longest shipped level as the first level, with no Next.
std::string LongestLevel() { return shipped_levels::Longest(ROADFILL_CONTENT_DIR).text; }

// The game booted with the renderer drawing into an offscreen picture.
struct RenderedGame {
  explicit RenderedGame(const std::string& level) {
    Context();
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    Tools::SingletonRecords::ResetAllForTests();
    Tools::Pauser::ResetIdsForTests();
    game::GameSession::Options options;
    options.replacedTemplates["level01"] = level;
    session = std::make_unique<game::GameSession>(options);
    std::string problems;
    if (!session->Boot(problems)) std::fprintf(stderr, "render_bench: %s\n", problems.c_str());
    target = std::make_unique<engine::GlOffscreenTarget>(kWidth, kHeight, 0);
    std::string error;
    if (!renderer.Init(error)) std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    renderer.SetTarget(target->DrawFramebuffer());
    renderer.Resize(kWidth, kHeight, 1.0f);
  }
  ~RenderedGame() {
    session.reset();
    Tools::SingletonRecords::ResetAllForTests();
  }
  // Plays (without drawing) until `frames` frames into the run, the bot steering.
  void PlayInto(int frames) {
    game::Bot bot(session->Pointer(), {});
    session->Pointer().SetTouchSupported(true);
    for (int i = 0; i < frames + 40; ++i) {
      bot.BeforeFrame();
      session->Step(1.0 / 60.0);
    }
  }
  void Report(benchmark::State& state) const {
    const engine::RenderStats& stats = renderer.LastFrame();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["vertices"] = static_cast<double>(stats.vertices);
  }

  std::unique_ptr<game::GameSession> session;
  std::unique_ptr<engine::GlOffscreenTarget> target;
  engine::GlRenderer renderer;
};

void BM_SubmitMidRunFrame(benchmark::State& state) {
  RenderedGame game(LongestLevel());
  game.PlayInto(300);
  for (int warm = 0; warm < 3; ++warm) game.renderer.DrawFrame();
  const std::uint64_t allocationsBefore = engine::GlBufferAllocations();
  const std::uint64_t cellsBefore = engine::RendererGrid::Instance().CellsBuilt();
  double submit = 0.0, sent = 0.0;
  for (auto _ : state) {
    game.renderer.DrawFrame();
    submit += game.renderer.LastSubmitSeconds();
    sent += static_cast<double>(game.renderer.LastSentInstanceBytes());
  }
  glFinish();
  game.Report(state);
  state.counters["submit_us"] = 1e6 * submit / static_cast<double>(state.iterations());
  // Instance bytes sent to the GPU a frame: the still looks' stay there.
  state.counters["sentInstanceBytes"] = sent / static_cast<double>(state.iterations());
  // Grid cells whose draws were built again a frame (none: nothing moves between frames).
  state.counters["cellsBuilt"] = static_cast<double>(engine::RendererGrid::Instance().CellsBuilt() - cellsBefore) /
                                 static_cast<double>(state.iterations());
  // Buffer storage asked of the driver once the first frames are drawn (should be none).
  state.counters["glAllocations"] = static_cast<double>(engine::GlBufferAllocations() - allocationsBefore);
}
BENCHMARK(BM_SubmitMidRunFrame)->Unit(benchmark::kMicrosecond);

// Frames of the run drawn as it plays (the bot steering, the camera following): the
// instance bytes sent to the GPU a frame, against all the instances drawn, and the
// submit (walk and lists, no GL) with the cells that moves and changes built again.
void BM_PlayedFrames(benchmark::State& state) {
  RenderedGame game(LongestLevel());
  game.PlayInto(300);
  game::Bot bot(game.session->Pointer(), {});
  for (int warm = 0; warm < 3; ++warm) game.renderer.DrawFrame();
  const std::uint64_t cellsBefore = engine::RendererGrid::Instance().CellsBuilt();
  double submit = 0.0, sent = 0.0, drawn = 0.0;
  for (auto _ : state) {
    bot.BeforeFrame();
    game.session->Step(1.0 / 60.0);
    game.renderer.DrawFrame();
    submit += game.renderer.LastSubmitSeconds();
    sent += static_cast<double>(game.renderer.LastSentInstanceBytes());
    drawn += static_cast<double>(game.renderer.LastFrame().instances) * sizeof(engine::MeshInstance);
  }
  glFinish();
  game.Report(state);
  const auto frames = static_cast<double>(state.iterations());
  state.counters["submit_us"] = 1e6 * submit / frames;
  state.counters["sentInstanceBytes"] = sent / frames;
  state.counters["drawnInstanceBytes"] = drawn / frames;
  state.counters["cellsBuilt"] =
      static_cast<double>(engine::RendererGrid::Instance().CellsBuilt() - cellsBefore) / frames;
}
BENCHMARK(BM_PlayedFrames)->Unit(benchmark::kMicrosecond)->Iterations(120);

void BM_SoftwareFrame(benchmark::State& state) {
  RenderedGame game(LongestLevel());
  game.renderer.SetSamples(static_cast<int>(state.range(0)));
  game.PlayInto(300);
  for (auto _ : state) {
    game.renderer.DrawFrame();
    glFinish();
  }
  game.Report(state);
}
BENCHMARK(BM_SoftwareFrame)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SoftwareFrameWithoutShadows(benchmark::State& state) {
  RenderedGame game(LongestLevel());
  game.renderer.Lighting().shadows = false;
  game.PlayInto(300);
  for (auto _ : state) {
    game.renderer.DrawFrame();
    glFinish();
  }
  game.Report(state);
}
BENCHMARK(BM_SoftwareFrameWithoutShadows)->Unit(benchmark::kMillisecond);

void BM_ClearOnlyFrame(benchmark::State& state) {
  Context();
  engine::GlOffscreenTarget target(kWidth, kHeight, 0);
  for (auto _ : state) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.DrawFramebuffer());
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.5f, 0.6f, 0.7f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
  }
}
BENCHMARK(BM_ClearOnlyFrame)->Unit(benchmark::kMillisecond);

void BM_DrawCallsByRoadLength(benchmark::State& state) {
  RenderedGame game("{\"extends\": \"field_base\", \"components\": {\"Field\": {\"Length\": " +
                    std::to_string(state.range(0)) + ", \"_values\": [4], \"SkipRows\": 4}}}");
  game.PlayInto(60);
  double submit = 0.0, least = 1e9;
  for (auto _ : state) {
    game.renderer.DrawFrame();
    submit += game.renderer.LastSubmitSeconds();
    least = std::min(least, game.renderer.LastSubmitSeconds());
  }
  glFinish();
  game.Report(state);
  state.counters["submit_us"] = 1e6 * submit / static_cast<double>(state.iterations());
  state.counters["submitMin_us"] = 1e6 * least;
}
BENCHMARK(BM_DrawCallsByRoadLength)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_StartToFirstFrame(benchmark::State& state) {
  Context();
  const std::string level = LongestLevel();
  for (auto _ : state) {
    RenderedGame game(level);
    game.session->Step(1.0 / 60.0);
    game.renderer.DrawFrame();
    glFinish();
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

namespace {

// The scene walk alone (no GL): a mid-run frame's camera view, on roads of 100, 1,000
// and 10,000 rows, built into a list of its own. Flat across the lengths when the walk
// visits only what is near the camera.
void BM_SceneWalkByRoadLength(benchmark::State& state) {
  RenderedGame game("{\"extends\": \"field_base\", \"components\": {\"Field\": {\"Length\": " +
                    std::to_string(state.range(0)) + ", \"_values\": [4], \"SkipRows\": 4}}}");
  game.PlayInto(60);
  game.renderer.DrawFrame();
  const engine::Camera* camera = engine::Camera::Main();
  if (camera == nullptr) {
    state.SkipWithError("no camera: the level did not build");
    return;
  }
  const engine::Frustum view(camera->ProjectionMatrix() * camera->RenderViewMatrix());
  engine::SceneDrawList list;
  for (auto _ : state) {
    list.Build(game.session->GetEngine().GetScene(), view);
    benchmark::DoNotOptimize(list.Batches().data());
  }
  state.counters["instances"] = static_cast<double>(list.InstanceCount());
}
BENCHMARK(BM_SceneWalkByRoadLength)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
