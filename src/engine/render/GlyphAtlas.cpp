/*
 * Searches the baked glyph table by codepoint, and for a sprite turns its name into a codepoint
 * first. Both searches are linear, and the pointers returned lead into the static table, so nobody
 * frees them.
 */
#include "engine/render/GlyphAtlas.h"

#include <utility>

namespace engine {

namespace {
// Keep in step with the codepoints baked in src/CMakeLists.txt.
constexpr std::pair<std::string_view, int> kSprites[] = {
    {"hand", 0x261D},  {"star", 0x2605}, {"starOutline", 0x2606}, {"heart", 0x2665}, {"check", 0x2714},
    {"cross", 0x2716}, {"play", 0x25B6}, {"retry", 0x21BB},       {"dot", 0x25CF},
};
}  // namespace

const GlyphAtlas::Glyph* GlyphAtlas::Find(int codepoint) {
  using namespace glyph_atlas_data;
  const Glyph* fallback = nullptr;
  for (int i = 0; i < kGlyphCount; ++i) {
    if (kGlyphs[i].codepoint == codepoint) return &kGlyphs[i];
    if (kGlyphs[i].codepoint == '?') fallback = &kGlyphs[i];
  }
  return fallback;
}

int GlyphAtlas::SpriteCodepoint(std::string_view name) {
  for (const auto& [sprite, codepoint] : kSprites)
    if (sprite == name) return codepoint;
  return 0;
}

const GlyphAtlas::Glyph* GlyphAtlas::Sprite(std::string_view name) {
  const int codepoint = SpriteCodepoint(name);
  if (codepoint == 0) return nullptr;
  const Glyph* glyph = Find(codepoint);
  // Find answers a missing symbol with '?', so the codepoint is compared again: a sprite that was
  // not baked gives nullptr, not a question mark.
  return glyph != nullptr && glyph->codepoint == codepoint ? glyph : nullptr;
}

}  // namespace engine
