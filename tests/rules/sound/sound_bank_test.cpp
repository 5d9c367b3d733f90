// The game's own sounds: every one is made, short, audible and below full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/services/Audio.h"
#include "rules/sound/GameSound.h"
#include "rules/sound/MusicRecipe.h"
#include "rules/sound/SoundBank.h"

namespace {

TEST(SoundBank, EverySoundIsShortAudibleAndBelowFullScale) {
  for (std::size_t i = 0; i < kGameSoundCount; ++i) {
    const auto sound = static_cast<GameSound>(i);
    const std::vector<float>& clip = SoundBank::Clip(sound);
    const double seconds = static_cast<double>(clip.size()) / engine::Audio::kSampleRate;
    float peak = 0.0f;
    for (float s : clip) {
      ASSERT_TRUE(std::isfinite(s)) << GameSoundName(sound);
      peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(seconds, 0.03) << GameSoundName(sound);
    // The music is one pass of its loop, a tail of notes ringing over into the next.
    const double longest = sound == GameSound::music ? MusicRecipe::kLoopSeconds + 0.3 : 1.0;
    EXPECT_LE(seconds, longest) << GameSoundName(sound);
    EXPECT_GT(peak, 0.3f) << GameSoundName(sound);
    EXPECT_LE(peak * SoundBank::Gain(sound), 0.8f) << GameSoundName(sound) << ": headroom in the mix";
    EXPECT_LT(std::fabs(clip.back()), 1e-3f) << GameSoundName(sound) << " ends in a click";
  }
}

}  // namespace
