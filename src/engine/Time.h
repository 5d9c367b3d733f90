#pragma once

#include <cstdint>

namespace engine {

// The running engine's clock, for game code: Time::Delta() is this frame's time.
struct Time {
  static float Delta();
  static double Now();
  static std::uint64_t Frame();
};

}  // namespace engine
