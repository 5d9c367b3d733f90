#include "rules/sound/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/services/Services.h"
#include "rules/sound/SoundRecipes.h"
#include "rules/sound/SoundSettings.h"

namespace {

// Headroom: the gain of each sound in the mix. A fresh stack lands five pieces at once
// and the fireworks overlap, so those two are the quietest.
constexpr std::array<float, kGameSoundCount> kGains = {
    0.8f,   // stackDropped
    0.3f,   // blobLanded
    0.7f,   // holeCompleted
    0.7f,   // foodEaten
    0.6f,   // finishCrossed
    0.7f,   // jumpOff
    0.45f,  // firework
    0.7f,   // fallOff
    0.5f,   // coinTick
    0.6f,   // tap
};

// The semitones of a major chord over three octaves, bottom to top.
constexpr std::array<int, 7> kChordSteps = {0, 4, 7, 12, 16, 19, 24};

}  // namespace

void SoundBank::Awake() {
  RegisterAll(engine::Services::Audio());
  SoundSettings::ApplySaved();
}

float SoundBank::Gain(GameSound sound) { return kGains[static_cast<std::size_t>(sound)]; }

float SoundBank::BlobPitch(int level) {
  // Higher stacks than the chord is long keep its top note.
  const auto step = static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(kChordSteps.size()) - 1));
  return std::exp2(static_cast<float>(kChordSteps[step]) / 12.0f);
}

const std::vector<float>& SoundBank::Clip(GameSound sound) {
  static std::array<std::vector<float>, kGameSoundCount> clips;
  std::vector<float>& clip = clips[static_cast<std::size_t>(sound)];
  if (clip.empty()) clip = SoundRecipes::Make(sound);
  return clip;
}

void SoundBank::RegisterAll(engine::Audio& audio) {
  for (std::size_t i = 0; i < kGameSoundCount; ++i) {
    const auto sound = static_cast<GameSound>(i);
    if (!audio.Has(GameSoundName(sound))) audio.Register(GameSoundName(sound), Clip(sound));
  }
}

void SoundBank::Play(GameSound sound, float pitch) {
  engine::Services::Audio().Play(GameSoundName(sound), Gain(sound), pitch);
}
