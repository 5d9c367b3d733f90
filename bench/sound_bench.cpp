// What the sound costs: making the game's ten clips at start-up, the offline mix of a
// level's requests, and one request on the frame path (the recording default).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/OfflineMixer.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/ScopedServices.h"
#include "rules/sound/GameSound.h"
#include "rules/sound/SoundBank.h"
#include "rules/sound/SoundRecipes.h"

namespace {

void BM_SynthesiseAllSounds(benchmark::State& state) {
  for (auto _ : state)
    for (std::size_t i = 0; i < kGameSoundCount; ++i)
      benchmark::DoNotOptimize(SoundRecipes::Make(static_cast<GameSound>(i)));
}
BENCHMARK(BM_SynthesiseAllSounds)->Unit(benchmark::kMillisecond);

// About what a bot's first level asks for: 12 s, ten holes of six landings each, the
// finish and fifteen fireworks.
void BM_MixALevel(benchmark::State& state) {
  for (auto _ : state) {
    double now = 0.0;
    engine::OfflineMixer mixer([&now] { return now; });
    SoundBank::RegisterAll(mixer);
    for (int hole = 0; hole < 10; ++hole) {
      now = 1.0 + hole;
      mixer.Play(GameSoundName(GameSound::stackDropped), 0.8f, 1.0f);
      for (int level = 0; level < 6; ++level) mixer.Play(GameSoundName(GameSound::blobLanded), 0.3f, 1.0f);
    }
    for (int burst = 0; burst < 15; ++burst) {
      now = 12.0 + 0.1 * burst;
      mixer.Play(GameSoundName(GameSound::firework), 0.45f, 1.0f);
    }
    benchmark::DoNotOptimize(mixer.Render());
  }
}
BENCHMARK(BM_MixALevel)->Unit(benchmark::kMillisecond);

void BM_PlayRequestRecorded(benchmark::State& state) {
  engine::RecordingAudio audio;
  engine::ServiceSet services;
  services.audio = &audio;
  engine::ScopedServices installed(services);
  for (auto _ : state) SoundBank::Play(GameSound::blobLanded, SoundBank::BlobPitch(3));
}
BENCHMARK(BM_PlayRequestRecorded);

}  // namespace
