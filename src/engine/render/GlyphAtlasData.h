#pragma once

// The glyph atlas baked at build time by roadfill_font_baker (tools/bake) from DejaVu
// Sans: a signed-distance field per glyph, all in one 8-bit picture. Sizes are atlas
// pixels; y grows downwards from a glyph's baseline, as in the font tools.
namespace engine::glyph_atlas_data {

struct GlyphEntry {
  int codepoint;
  int x, y, width, height;  // where the glyph's field sits in the atlas
  int xoff, yoff;           // its top-left corner from the pen on the baseline
  float advance;            // pen movement after it
};

extern const int kWidth;
extern const int kHeight;
extern const float kLineHeight;     // ascender to descender
extern const float kAscent;         // baseline below the line's top
extern const float kOnEdge;         // field value on the outline (0..1)
extern const float kPixelsPerUnit;  // field value change per atlas pixel (0..1 scale)
extern const int kGlyphCount;
extern const GlyphEntry kGlyphs[];
extern const unsigned char kPixels[];

}  // namespace engine::glyph_atlas_data
