// What the game's start costs before its first frame, part by part, on the shipped
// content: the content files parsed, the whole content library built (parsed, templates
// built from what they extend and flattened, linked, checked, looks merged), the game's
// sounds made, and Game::Boot whole (the library and the scene, sounds included). The
// page's boot is the same code in WebAssembly (docs/performance.md, the first frame).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/content/ContentDirectory.h"
#include "engine/content/JsonText.h"
#include "engine/core/Log.h"
#include "game/Game.h"
#include "game/GameContent.h"
#include "rules/sound/GameSound.h"
#include "rules/sound/SoundRecipes.h"

namespace {

const engine::ContentTreeRead& ShippedFiles() {
  static const engine::ContentTreeRead files =
      engine::ReadContentDirectory(std::filesystem::path(ROADFILL_CONTENT_DIR));
  return files;
}

void BM_ParseShippedContent(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const engine::ContentFile& file : ShippedFiles().files) {
      std::string error;
      benchmark::DoNotOptimize(engine::ParseJsonText(file.text, error));
      bytes += file.text.size();
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ParseShippedContent)->Unit(benchmark::kMillisecond);

void BM_BuildContentLibrary(benchmark::State& state) {
  engine::Log::SetMinLevel(engine::LogLevel::Warning);
  for (auto _ : state) {
    game::GameContent content;
    engine::AddContentFiles(content.Library(), ShippedFiles());
    if (!content.Library().Build()) state.SkipWithError("the shipped content was refused");
  }
}
BENCHMARK(BM_BuildContentLibrary)->Unit(benchmark::kMillisecond);

void BM_MakeTheSounds(benchmark::State& state) {
  for (auto _ : state)
    for (std::size_t i = 0; i < kGameSoundCount; ++i)
      benchmark::DoNotOptimize(SoundRecipes::Make(static_cast<GameSound>(i)));
}
BENCHMARK(BM_MakeTheSounds)->Unit(benchmark::kMillisecond);

// One sound at a time (the argument is its GameSound): what making it costs a frame
// when it is made on demand.
void BM_MakeOneSound(benchmark::State& state) {
  const auto sound = static_cast<GameSound>(state.range(0));
  state.SetLabel(std::string(GameSoundName(sound)));
  for (auto _ : state) benchmark::DoNotOptimize(SoundRecipes::Make(sound));
}
BENCHMARK(BM_MakeOneSound)->DenseRange(0, kGameSoundCount - 1)->Unit(benchmark::kMillisecond);

void BM_GameBoot(benchmark::State& state) {
  engine::Log::SetMinLevel(engine::LogLevel::Error);  // no uuid generator is installed here
  for (auto _ : state) {
    game::Game game(engine::Platform{}, game::Game::Options{ROADFILL_CONTENT_DIR, 1, {}});
    std::string problems;
    if (!game.Boot(problems)) state.SkipWithError(problems.c_str());
  }
}
BENCHMARK(BM_GameBoot)->Unit(benchmark::kMillisecond);

}  // namespace
