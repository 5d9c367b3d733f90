#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

#include "engine/core/Math.h"

// Hash of a grid position (column, row as whole floats). Keys compare exactly, so -0
// and +0 must hash alike: adding 0 turns -0 into +0 before the bits are read.
struct GridPositionHash {
  std::size_t operator()(engine::Vec2 p) const {
    const float x = p.x + 0.0f;
    const float y = p.y + 0.0f;
    std::uint32_t bx = 0, by = 0;
    std::memcpy(&bx, &x, sizeof bx);
    std::memcpy(&by, &y, sizeof by);
    return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(bx) << 32) | by);
  }
};
