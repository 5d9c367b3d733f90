/*
 * Turns UTF-8 text into glyph quads. Lay decodes the bytes to codepoints, breaks these into lines
 * and walks a pen along each line, looking up every glyph in the atlas. All of this runs in atlas
 * pixels: maxWidth is divided by the scale on the way in and the corners are multiplied by it on
 * the way out.
 */
#include "engine/render/TextLayout.h"

#include <string>

#include "engine/render/GlyphAtlas.h"

namespace engine {

namespace {

// Decodes UTF-8; a malformed byte reads as U+FFFD (drawn as '?').
std::vector<int> Codepoints(std::string_view text) {
  std::vector<int> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload and each following byte adds six bits: C3 A9 gives 3,
    // then 3 * 64 + 0x29 = 0xE9.
    int cp = length == 1 ? byte : byte & (0x7F >> length);
    bool ok = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      ok = ok && (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // After a bad sequence only its first byte is passed over, so a valid character right behind
    // it is still read.
    i += ok ? length : 1;
  }
  return out;
}

// A codepoint without a glyph takes no width, matching Lay, which skips it without moving the pen.
float Advance(int codepoint) {
  const GlyphAtlas::Glyph* glyph = GlyphAtlas::Find(codepoint);
  return glyph != nullptr ? glyph->advance : 0.0f;
}

// Breaks codepoints into lines no wider than maxWidth atlas pixels (when positive).
std::vector<std::vector<int>> BreakLines(const std::vector<int>& text, float maxWidth) {
  // Starting with one line means empty text still counts as one empty line.
  std::vector<std::vector<int>> lines(1);
  float width = 0.0f;
  std::size_t lastSpace = std::string::npos;
  for (int cp : text) {
    std::vector<int>& line = lines.back();
    if (cp == '\n') {
      lines.emplace_back();
      width = 0.0f;
      lastSpace = std::string::npos;
      continue;
    }
    line.push_back(cp);
    width += Advance(cp);
    if (cp == ' ') lastSpace = line.size() - 1;
    // With advances of 10 and a limit of 40, "ab cd" reaches 50 at the d: "cd" moves to a new line
    // of width 20 and the space is dropped. A word with no space before it on its line stays whole
    // and runs over.
    if (maxWidth > 0.0f && width > maxWidth && lastSpace != std::string::npos) {
      // The tail is copied and the line cut before push_back, which may move the lines and leave
      // the reference dangling.
      std::vector<int> rest(line.begin() + static_cast<std::ptrdiff_t>(lastSpace) + 1, line.end());
      line.resize(lastSpace);
      width = 0.0f;
      for (int c : rest) width += Advance(c);
      lines.push_back(std::move(rest));
      lastSpace = std::string::npos;
    }
  }
  return lines;
}

}  // namespace

float TextLayout::LineWidth(std::string_view text, float lineHeight) {
  float width = 0.0f;
  for (int cp : Codepoints(text)) width += Advance(cp);
  return width * lineHeight / glyph_atlas_data::kLineHeight;
}

void TextLayout::Lay(std::string_view text, float lineHeight, float maxWidth, int alignment,
                     std::vector<GlyphQuad>& out) {
  using namespace glyph_atlas_data;
  const float scale = lineHeight / kLineHeight;
  const auto lines = BreakLines(Codepoints(text), maxWidth > 0.0f ? maxWidth / scale : 0.0f);
  const float blockTop = static_cast<float>(lines.size()) * kLineHeight * 0.5f;
  for (std::size_t row = 0; row < lines.size(); ++row) {
    float width = 0.0f;
    for (int cp : lines[row]) width += Advance(cp);
    const float half = maxWidth > 0.0f ? maxWidth / scale * 0.5f : 0.0f;
    // Without a maxWidth half is 0, so left-aligned text starts at x = 0 and right-aligned text
    // ends there.
    float pen = alignment < 0 ? -half : alignment > 0 ? half - width : -width * 0.5f;
    const float baseline = blockTop - static_cast<float>(row) * kLineHeight - kAscent;
    for (int cp : lines[row]) {
      const GlyphAtlas::Glyph* glyph = GlyphAtlas::Find(cp);
      if (glyph == nullptr) continue;
      if (glyph->width > 0 && glyph->height > 0) {
        // yoff counts down from the baseline while y runs up here, hence the subtraction.
        const Vec2 min(pen + static_cast<float>(glyph->xoff),
                       baseline - static_cast<float>(glyph->yoff + glyph->height));
        const Vec2 max(min.x + static_cast<float>(glyph->width), min.y + static_cast<float>(glyph->height));
        const Vec4 uv(static_cast<float>(glyph->x) / kWidth, static_cast<float>(glyph->y) / kHeight,
                      static_cast<float>(glyph->x + glyph->width) / kWidth,
                      static_cast<float>(glyph->y + glyph->height) / kHeight);
        out.push_back({min * scale, max * scale, uv});
      }
      pen += glyph->advance;
    }
  }
}

}  // namespace engine
