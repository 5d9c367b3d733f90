/*
 * Finds a clip's length from the latest last key of its tracks, and a track's value by
 * interpolating between neighbouring keys, held constant outside them.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine {

float AnimationClip::Duration() const {
  float duration = 0.0f;
  for (const Track& track : tracks)
    if (!track.keys.empty()) duration = std::max(duration, track.keys.back().time);
  return duration;
}

Vec3 AnimationClip::Sample(const std::vector<Key>& keys, float time) {
  if (keys.empty()) return Vec3(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Key& b = keys[i];
    if (time > b.time) continue;
    const Key& a = keys[i - 1];
    const float span = b.time - a.time;
    // With keys at 1 s and 3 s, a time of 1.5 s gives f = 0.25.
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * f;
  }
  return keys.back().value;
}

}  // namespace engine
