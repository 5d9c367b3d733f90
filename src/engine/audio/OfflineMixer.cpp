/*
 * Play only stores requests that point into the clip map, and Render reads them without using them
 * up. Registering a clip again therefore also changes how its earlier requests sound.
 */
#include "engine/audio/OfflineMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/PeakLimiter.h"
#include "engine/audio/Voice.h"

namespace engine {

void OfflineMixer::Register(std::string_view name, const std::vector<float>& samples) {
  // std::map keeps its nodes, so the clips requests point at stay where they are; a
  // clip registered again replaces the samples in place.
  auto found = clips_.find(name);
  if (found == clips_.end())
    clips_.emplace(std::string(name), samples);
  else
    found->second = samples;
}

bool OfflineMixer::Has(std::string_view name) const { return clips_.find(name) != clips_.end(); }

void OfflineMixer::Play(std::string_view name, float gain, float pitch) {
  // Checked when the request is made, so unmuting or KeepOnly later neither restores nor removes
  // sounds.
  if (muted_ || (!only_.empty() && name != only_)) return;
  auto found = clips_.find(name);
  if (found == clips_.end()) return;
  const double now = clock_ ? clock_() : 0.0;
  // A negative time would wrap when Render casts it to an unsigned index.
  requests_.push_back(
      {std::isfinite(now) ? std::max(0.0, now) : 0.0, &found->second, Voice::SaneGain(gain), Voice::SanePitch(pitch)});
}

std::vector<float> OfflineMixer::Render(double tail) const {
  double end = 0.0;
  for (const Request& r : requests_) end = std::max(end, r.time + Voice::Duration(*r.clip, r.pitch));
  // A sound at 2 s lasting 0.5 s with tail 0.25 gives 2.75 s of samples.
  const auto length = static_cast<std::size_t>(std::ceil((end + std::max(0.0, tail)) * kSampleRate));
  std::vector<float> mix(length, 0.0f);
  for (const Request& r : requests_) {
    const auto start = static_cast<std::size_t>(std::llround(r.time * kSampleRate));
    Voice::MixInto(*r.clip, r.gain, r.pitch, mix, start);
  }
  // Limits the sum, since overlapping sounds add up.
  PeakLimiter(kSampleRate).Process(mix);
  return mix;
}

}  // namespace engine
