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
  static constexpr float EaseInOutQuad(float t) { return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f; }
  // The standard bounce: three hops before it leaves 0 and three bounces against 1.
  static constexpr float EaseOutBounce(float x) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (x < 1.0f / d) return n * x * x;
    if (x < 2.0f / d) {
      x -= 1.5f / d;
      return n * x * x + 0.75f;
    }
    if (x < 2.5f / d) {
      x -= 2.25f / d;
      return n * x * x + 0.9375f;
    }
    x -= 2.625f / d;
    return n * x * x + 0.984375f;
  }
  static constexpr float EaseInOutBounce(float t) {
    return t < 0.5f ? (1.0f - EaseOutBounce(1.0f - 2.0f * t)) * 0.5f : EaseOutBounce(2.0f * t - 1.0f) * 0.5f + 0.5f;
  }
};

}  // namespace Tools
