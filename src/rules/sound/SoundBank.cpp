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
    0.85f,  // foodEaten
    0.6f,   // finishCrossed
    0.7f,   // jumpOff
    0.7f,   // firework
    0.4f,   // fallOff
    0.5f,   // coinTick
    1.2f,   // tap
    1.0f,   // music: its own volume is MusicLoop's
};

// The semitones of a major chord over three octaves, bottom to top.
constexpr std::array<int, 7> kChordSteps = {0, 4, 7, 12, 16, 19, 24};
// The semitones of a major scale over two octaves: a streak of filled holes climbs it.
constexpr std::array<int, 15> kScaleSteps = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23, 24};

}  // namespace

namespace {

// Hands the output the clip if it does not have it yet (making it, the first time).
void Register(engine::Audio& audio, GameSound sound) {
  if (!audio.Has(GameSoundName(sound))) audio.Register(GameSoundName(sound), SoundBank::Clip(sound));
}

}  // namespace

void SoundBank::Awake() { SoundSettings::ApplySaved(); }

void SoundBank::Update() {
  // The first Update is in the first frame: it is drawn before any clip is made.
  if (!_firstFrameDrawn) {
    _firstFrameDrawn = true;
    return;
  }
  engine::Audio& audio = engine::Services::Audio();
  while (_nextToRegister < kGameSoundCount) {
    const auto sound = static_cast<GameSound>(_nextToRegister++);
    if (audio.Has(GameSoundName(sound))) continue;
    Register(audio, sound);
    return;
  }
  SleepUntilWoken();
}

float SoundBank::Gain(GameSound sound) { return kGains[static_cast<std::size_t>(sound)]; }

float SoundBank::BlobPitch(int level) {
  // Higher stacks than the chord is long keep its top note.
  const auto step = static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(kChordSteps.size()) - 1));
  return std::exp2(static_cast<float>(kChordSteps[step]) / 12.0f);
}

float SoundBank::StreakPitch(int streak) {
  const auto step = static_cast<std::size_t>(std::clamp(streak - 1, 0, static_cast<int>(kScaleSteps.size()) - 1));
  return std::exp2(static_cast<float>(kScaleSteps[step]) / 12.0f);
}

const std::vector<float>& SoundBank::Clip(GameSound sound) {
  static std::array<std::vector<float>, kGameSoundCount> clips;
  std::vector<float>& clip = clips[static_cast<std::size_t>(sound)];
  if (clip.empty()) clip = SoundRecipes::Make(sound);
  return clip;
}

void SoundBank::RegisterAll(engine::Audio& audio) {
  for (std::size_t i = 0; i < kGameSoundCount; ++i) Register(audio, static_cast<GameSound>(i));
}

void SoundBank::Play(GameSound sound, float pitch, float volume) {
  engine::Audio& audio = engine::Services::Audio();
  Register(audio, sound);
  audio.Play(GameSoundName(sound), Gain(sound) * volume, pitch);
}
