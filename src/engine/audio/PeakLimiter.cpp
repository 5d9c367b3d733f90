#include "engine/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace engine {

PeakLimiter::PeakLimiter(int sampleRate, Settings settings)
    : settings_(settings), sampleRate_(std::max(1, sampleRate)) {}

void PeakLimiter::Process(std::vector<float>& samples) const {
  const std::size_t n = samples.size();
  if (n == 0) return;
  const float ceiling = settings_.ceiling;
  // The gain each sample needs on its own.
  std::vector<float> needed(n);
  for (std::size_t i = 0; i < n; ++i) {
    const float level = std::fabs(samples[i]);
    needed[i] = level > ceiling ? ceiling / level : 1.0f;
    if (!std::isfinite(samples[i])) needed[i] = 0.0f;  // a broken clip is silenced, not spread
  }
  // Each sample takes the smallest need within the look-ahead (a sliding minimum), so
  // the gain is already down when the peak arrives.
  const auto lookAhead = static_cast<std::size_t>(std::max(0.0f, settings_.lookAheadSeconds) * sampleRate_);
  std::vector<float> gain(n);
  std::deque<std::size_t> window;  // indices of increasing need
  std::size_t next = 0;
  for (std::size_t i = 0; i < n; ++i) {
    for (; next < n && next <= i + lookAhead; ++next) {
      while (!window.empty() && needed[window.back()] >= needed[next]) window.pop_back();
      window.push_back(next);
    }
    while (window.front() < i) window.pop_front();
    gain[i] = needed[window.front()];
  }
  // Towards the peak the gain glides down over the look-ahead; after it, it recovers
  // at the release rate. Never above what the sliding minimum allows.
  const float step = 1.0f / std::max(1.0f, settings_.releaseSeconds * static_cast<float>(sampleRate_));
  const float attack = 1.0f / std::max(1.0f, static_cast<float>(lookAhead));
  float g = 1.0f;
  std::vector<float> smooth(n);
  for (std::size_t i = n; i-- > 0;) {  // backwards: the glide down before each peak
    g = std::min(gain[i], g + attack);
    smooth[i] = g;
  }
  g = 1.0f;
  for (std::size_t i = 0; i < n; ++i) {
    g = std::min(smooth[i], g + step);
    samples[i] = std::isfinite(samples[i]) ? samples[i] * g : 0.0f;
    samples[i] = std::clamp(samples[i], -ceiling, ceiling);  // rounding never crosses it
  }
}

}  // namespace engine
