#pragma once

#include "engine/core/Math.h"

namespace engine {

// One quad as the GPU reads it from the quad instance buffer: a corner and two edge
// vectors (screen pixels for the overlay, world units for 3D text and particles), the
// size in the drawing's own units for the shape's edge, and what fills it.
struct QuadInstance {
  enum Kind : int { box = 0, ellipse = 1, glyph = 2, softDot = 3 };
  Vec3 origin{0.0f};
  Vec3 axisX{0.0f};
  Vec3 axisY{0.0f};
  Vec2 size{0.0f};
  float kind = box;
  float radius = 0.0f;  // boxes: corner radius in the drawing's units
  Vec4 color{1.0f};     // as authored (sRGB)
  Vec4 uv{0.0f};        // glyphs: u0, v0 (top), u1, v1 in the atlas
};
static_assert(sizeof(QuadInstance) == 21 * sizeof(float), "the quad shader reads 21 tightly packed floats");

}  // namespace engine
