// Bakes the game's glyph atlas at build time: a signed-distance field of each glyph
// the game shows, packed into one 8-bit picture and written out as a C++ source file
// that the engine compiles in. Only the atlas is shipped, never the font.
//
// Usage: roadfill_font_baker FONT.ttf OUT.cpp FIRST-LAST|CODEPOINT ...   (hex, e.g. 20-7E 261D)
#include <stb_truetype.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr float kBakeHeight = 40.0f;  // pixels from descender to ascender
constexpr int kPadding = 5;           // field reach outside the outline, pixels
constexpr int kOnEdge = 128;
constexpr float kDistanceScale = 128.0f / kPadding;  // value steps per pixel
constexpr int kAtlasWidth = 512;

struct Baked {
  int codepoint;
  int width, height, xoff, yoff;
  float advance;
  unsigned char* pixels;
  int x = 0, y = 0;
};

bool ParseCodepoints(int argc, char** argv, std::vector<int>& out) {
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto dash = arg.find('-');
    char* end = nullptr;
    const long first = std::strtol(arg.substr(0, dash).c_str(), &end, 16);
    long last = first;
    if (dash != std::string::npos) last = std::strtol(arg.substr(dash + 1).c_str(), &end, 16);
    if (first <= 0 || last < first || last > 0x10FFFF) return false;
    for (long cp = first; cp <= last; ++cp) out.push_back(static_cast<int>(cp));
  }
  return !out.empty();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> codepoints;
  if (argc < 4 || !ParseCodepoints(argc, argv, codepoints)) {
    std::cerr << "usage: roadfill_font_baker FONT.ttf OUT.cpp FIRST-LAST|CODEPOINT ... (hex)\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<unsigned char> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (font.empty() || !stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0))) {
    std::cerr << "roadfill_font_baker: cannot read the font " << argv[1] << "\n";
    return 1;
  }
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakeHeight);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);

  std::vector<Baked> glyphs;
  for (int cp : codepoints) {
    if (stbtt_FindGlyphIndex(&info, cp) == 0) {
      std::cerr << "roadfill_font_baker: the font has no glyph U+" << std::hex << cp << "\n";
      return 1;
    }
    Baked g{cp, 0, 0, 0, 0, 0.0f, nullptr};
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale;
    g.pixels = stbtt_GetCodepointSDF(&info, scale, cp, kPadding, kOnEdge, kDistanceScale, &g.width, &g.height, &g.xoff,
                                     &g.yoff);
    glyphs.push_back(g);  // a space has no pixels
  }

  // Shelf packing, tallest first.
  std::vector<Baked*> order;
  for (Baked& g : glyphs) order.push_back(&g);
  std::sort(order.begin(), order.end(), [](const Baked* a, const Baked* b) { return a->height > b->height; });
  int x = 1, y = 1, shelf = 0;
  for (Baked* g : order) {
    if (x + g->width + 1 > kAtlasWidth) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    g->x = x;
    g->y = y;
    x += g->width + 1;
    shelf = std::max(shelf, g->height);
  }
  int height = 1;
  while (height < y + shelf + 1) height *= 2;
  std::vector<unsigned char> atlas(static_cast<std::size_t>(kAtlasWidth) * height, 0);
  for (const Baked& g : glyphs)
    for (int row = 0; row < g.height; ++row)
      std::copy_n(g.pixels + row * g.width, g.width, atlas.begin() + (g.y + row) * kAtlasWidth + g.x);

  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) {
    std::cerr << "roadfill_font_baker: cannot write " << argv[2] << "\n";
    return 1;
  }
  std::fprintf(out, "// Written by roadfill_font_baker from DejaVu Sans; do not edit.\n");
  std::fprintf(out, "#include \"engine/render/GlyphAtlasData.h\"\n\nnamespace engine::glyph_atlas_data {\n\n");
  std::fprintf(out, "const int kWidth = %d;\nconst int kHeight = %d;\n", kAtlasWidth, height);
  std::fprintf(out, "const float kLineHeight = %.4ff;\nconst float kAscent = %.4ff;\n",
               static_cast<float>(ascent - descent) * scale, static_cast<float>(ascent) * scale);
  std::fprintf(out, "const float kOnEdge = %d.0f / 255.0f;\nconst float kPixelsPerUnit = %.4ff / 255.0f;\n", kOnEdge,
               kDistanceScale);
  std::fprintf(out, "const int kGlyphCount = %zu;\nconst GlyphEntry kGlyphs[] = {\n", glyphs.size());
  for (const Baked& g : glyphs)
    std::fprintf(out, "    {%d, %d, %d, %d, %d, %d, %d, %.4ff},\n", g.codepoint, g.x, g.y, g.width, g.height, g.xoff,
                 g.yoff, g.advance);
  std::fprintf(out, "};\n\n// Rows from the top, one byte a texel.\nconst unsigned char kPixels[] = {");
  for (std::size_t i = 0; i < atlas.size(); ++i) std::fprintf(out, "%s%d,", i % 40 == 0 ? "\n" : "", atlas[i]);
  std::fprintf(out, "\n};\n\n}  // namespace engine::glyph_atlas_data\n");
  std::fclose(out);
  for (Baked& g : glyphs) stbtt_FreeSDF(g.pixels, nullptr);
  return 0;
}
