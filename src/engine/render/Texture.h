#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

// A small picture made in code for a material (a palette, stripes, a checker), kept as
// 8-bit RGBA rows from the bottom up. The renderer uploads it once, the first time a
// material that holds it is drawn.
class Texture {
 public:
  Texture(int width, int height, std::vector<std::uint8_t> rgba, bool smooth, bool mipmapped = true);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<std::uint8_t>& Pixels() const { return rgba_; }
  // Sampled with linear filtering (gradients) or nearest (palettes, crisp stripes).
  bool Smooth() const { return smooth_; }
  // Seen smaller than its texels it blends them (mipmaps); not a palette, whose
  // texels stay apart.
  bool Mipmapped() const { return mipmapped_; }

  // One texel per colour along u, sampled nearest: a material picks its colour by offset.
  static Texture Palette(const std::vector<Color>& colors);
  // count bands of a then b across u.
  static Texture Stripes(Color a, Color b, int count);
  // count by count squares of a and b.
  static Texture Checker(Color a, Color b, int count);
  // A smooth blend from the first colour at v = 0 to the last at v = 1.
  static Texture Gradient(const std::vector<Color>& colors);

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> rgba_;
  bool smooth_;
  bool mipmapped_;
};

}  // namespace engine
