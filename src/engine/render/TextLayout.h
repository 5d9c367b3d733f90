#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One glyph placed by a layout: its corners and where its field lies in the atlas.
struct GlyphQuad {
  Vec2 min, max;  // y up
  Vec4 uv;        // u0, v0 (top), u1, v1 (bottom)
};

// Lays out UTF-8 text with the baked glyph atlas: lines of lineHeight units, broken at
// spaces (and at '\n') to fit maxWidth (0: never broken), each line aligned within the
// width centred on x = 0 (-1 left, 0 centred, 1 right) and the block of lines centred on y = 0.
class TextLayout {
 public:
  static void Lay(std::string_view text, float lineHeight, float maxWidth, int alignment, std::vector<GlyphQuad>& out);
  // The width of one line of text, unbroken.
  static float LineWidth(std::string_view text, float lineHeight);
};

}  // namespace engine
