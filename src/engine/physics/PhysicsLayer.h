#pragma once

#include <cstdint>

namespace engine {

// Physics layers: which pairs of layers touch is the world's layer matrix; rays skip
// the ignore-raycast layer unless a caller asks for it.
struct PhysicsLayer {
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kCount = 32;
  static constexpr std::uint32_t kAllLayers = 0xffffffffu;
  static constexpr std::uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycast);

  static constexpr bool IsValid(int layer) { return layer >= 0 && layer < kCount; }
  static constexpr std::uint32_t Bit(int layer) { return 1u << layer; }
};

}  // namespace engine
