#pragma once

#include "engine/services/Vibration.h"

namespace engine {

// navigator.vibrate where the browser has it (Android's); silence elsewhere (iOS
// Safari, desktops). Browsers also ignore it before the player's first touch.
class WebVibration final : public Vibration {
 public:
  static constexpr int kLongestMilliseconds = 1000;
  // Durations outside 0..kLongestMilliseconds are clamped: a bad value from content
  // never leaves the phone buzzing.
  void Vibrate(int milliseconds) override;
};

}  // namespace engine
