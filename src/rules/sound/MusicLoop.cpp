#include "rules/sound/MusicLoop.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/content/ComponentFields.h"
#include "engine/time/FrameClock.h"
#include "rules/sound/MusicRecipe.h"
#include "rules/sound/SoundBank.h"

void MusicLoop::DescribeFields(engine::ComponentFields<MusicLoop>& fields) {
  fields.Field("volume", &MusicLoop::volume);
}

void MusicLoop::Update() {
  if (_paused) return;
  if (_clock >= _nextPass) {
    const float level = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (level > 0.0f) SoundBank::Play(GameSound::music, 1.0f, level);
    ++_passes;
    // Passes keep to the loop's beat; after a stall the next one starts a loop from now.
    _nextPass += MusicRecipe::kLoopSeconds;
    if (_nextPass <= _clock) _nextPass = _clock + MusicRecipe::kLoopSeconds;
  }
  const double dt = engine::Time::Delta();
  if (std::isfinite(dt) && dt > 0.0) _clock += dt;
}
