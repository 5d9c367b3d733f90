#pragma once

#include <string_view>

#include "engine/render/GlyphAtlasData.h"

namespace engine {

// Looks up the baked glyphs: the text's characters and the overlay's named sprites,
// which are symbols of the same font ("hand" is a pointing finger).
class GlyphAtlas {
 public:
  using Glyph = glyph_atlas_data::GlyphEntry;

  // The glyph of a codepoint, else the atlas's '?', else nullptr.
  static const Glyph* Find(int codepoint);
  // The glyph a sprite name stands for, or nullptr for a name the atlas lacks.
  static const Glyph* Sprite(std::string_view name);
  // The codepoints behind the sprite names, for the baker's list and for docs.
  static int SpriteCodepoint(std::string_view name);
};

}  // namespace engine
