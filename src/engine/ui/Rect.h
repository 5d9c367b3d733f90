#pragma once

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle: corner (x, y) at its minimum, then width and height.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  Vec2 Min() const { return Vec2(x, y); }
  Vec2 Max() const { return Vec2(x + width, y + height); }
  Vec2 Size() const { return Vec2(width, height); }
  Vec2 Center() const { return Vec2(x + width * 0.5f, y + height * 0.5f); }
  static Rect FromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
