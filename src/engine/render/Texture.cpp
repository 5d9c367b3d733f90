/*
 * Makes small RGBA pictures from colours. Each factory appends its texels row by row through Put,
 * which turns every colour into four bytes, and passes them to the constructor, where the byte
 * count is checked against the size.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Out-of-range values are clamped first, so the result fits a byte; 0.5 becomes 127.5 and rounds
// to 128.
std::uint8_t Channel(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}
void Put(std::vector<std::uint8_t>& out, Color c) {
  out.push_back(Channel(c.r));
  out.push_back(Channel(c.g));
  out.push_back(Channel(c.b));
  out.push_back(Channel(c.a));
}
}  // namespace

// The check reads the member rgba_, since the parameter has already been moved from.
Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, bool smooth, bool mipmapped)
    : width_(width), height_(height), rgba_(std::move(rgba)), smooth_(smooth), mipmapped_(mipmapped) {
  // Pixels that do not fill the size would be read past their end: a white texel instead.
  if (width_ <= 0 || height_ <= 0 || rgba_.size() != static_cast<std::size_t>(width_) * height_ * 4) {
    width_ = height_ = 1;
    rgba_.assign(4, 255);
  }
}

Texture Texture::Palette(const std::vector<Color>& colors) {
  std::vector<std::uint8_t> rgba;
  for (const Color& c : colors) Put(rgba, c);
  // No colours would mean a width of 0, so one default colour fills a single texel.
  if (colors.empty()) Put(rgba, Color{});
  const int width = static_cast<int>(rgba.size() / 4);  // before the pixels are moved away
  return Texture(width, 1, std::move(rgba), false, false);
}

Texture Texture::Stripes(Color a, Color b, int count) {
  count = std::clamp(count, 1, 256);
  std::vector<std::uint8_t> rgba;
  // A count of 3 gives six texels: a b a b a b.
  for (int i = 0; i < count * 2; ++i) Put(rgba, i % 2 == 0 ? a : b);
  return Texture(count * 2, 1, std::move(rgba), false);
}

Texture Texture::Checker(Color a, Color b, int count) {
  count = std::clamp(count, 1, 256);
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < count; ++y)
    for (int x = 0; x < count; ++x) Put(rgba, (x + y) % 2 == 0 ? a : b);
  return Texture(count, count, std::move(rgba), false);
}

Texture Texture::Gradient(const std::vector<Color>& colors) {
  constexpr int kHeight = 64;
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < kHeight; ++y) {
    if (colors.size() < 2) {
      Put(rgba, colors.empty() ? Color{} : colors.front());
      continue;
    }
    // t runs from 0 to the last colour's index. With three colours, row 21 gives t = 0.67, two
    // thirds of the way from the first to the second.
    const float t = static_cast<float>(y) / (kHeight - 1) * static_cast<float>(colors.size() - 1);
    // The top row has t = 2 for three colours; capping i at 1 keeps colors[i + 1] in range, and f
    // = 1 then gives the last colour.
    const std::size_t i = std::min(static_cast<std::size_t>(t), colors.size() - 2);
    const float f = t - static_cast<float>(i);
    const Color& p = colors[i];
    const Color& q = colors[i + 1];
    Put(rgba, Color{p.r + (q.r - p.r) * f, p.g + (q.g - p.g) * f, p.b + (q.b - p.b) * f, p.a + (q.a - p.a) * f});
  }
  return Texture(1, kHeight, std::move(rgba), true);
}

}  // namespace engine
