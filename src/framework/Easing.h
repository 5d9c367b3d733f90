#pragma once

namespace Tools {

// Easing curves: each maps a normalised time t to an eased fraction. They never clamp
// and never read the clock; callers clamp as they need.
struct Easing {
  static constexpr float EaseOutQuart(float t) {
    const float u = t - 1.0f;
    return 1.0f - u * (u * u * u);
  }
  static constexpr float EaseInCubic(float t) { return t * t * t; }
  static constexpr float EaseOutQuint(float t) {
    const float u = t - 1.0f;
    return 1.0f + u * (u * u * u * u);
  }
  static constexpr float EaseInOutQuad(float t) {
    return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f;
  }
};

}  // namespace Tools
