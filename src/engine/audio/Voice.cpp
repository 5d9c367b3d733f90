/*
 * Plays a clip by stepping through it at the clamped rate and adding the scaled samples onto what
 * the mix already holds. Duration divides by the same clamped rate, so the stated length agrees
 * with what MixInto plays.
 */
#include "engine/audio/Voice.h"

#include <algorithm>
#include <cmath>

#include "engine/services/Audio.h"

namespace engine {

float Voice::SaneGain(float gain) { return std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f; }

float Voice::SanePitch(float pitch) { return std::isfinite(pitch) ? std::clamp(pitch, 0.125f, 8.0f) : 1.0f; }

double Voice::Duration(const std::vector<float>& clip, float pitch) {
  return static_cast<double>(clip.size()) / (Audio::kSampleRate * static_cast<double>(SanePitch(pitch)));
}

void Voice::MixInto(const std::vector<float>& clip, float gain, float pitch, std::vector<float>& mix,
                    std::size_t start) {
  if (clip.empty() || start >= mix.size()) return;
  const double rate = SanePitch(pitch);
  const float g = SaneGain(gain);
  const double last = static_cast<double>(clip.size() - 1);
  for (std::size_t out = start; out < mix.size(); ++out) {
    const double at = static_cast<double>(out - start) * rate;
    if (at > last) break;
    // At rate 1.5 the second output sample has at = 1.5, so i = 1 and frac = 0.5: halfway between
    // clip[1] and clip[2].
    const auto i = static_cast<std::size_t>(at);
    const auto frac = static_cast<float>(at - static_cast<double>(i));
    const float a = clip[i];
    // The last sample has no neighbour, but at then equals last and frac is 0, so the 0 adds
    // nothing.
    const float b = i + 1 < clip.size() ? clip[i + 1] : 0.0f;
    mix[out] += g * (a + (b - a) * frac);
  }
}

}  // namespace engine
