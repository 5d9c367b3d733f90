#pragma once

#include "engine/render/gl/GlApi.h"

namespace engine {

// Filtering for textures seen at a distance and at a slant (the road's and the
// banner's stripes and checkers): a full mipmap chain sampled trilinearly, and
// anisotropic filtering up to 8x where the GL offers it (EXT_texture_filter_anisotropic,
// which most phones' WebGL2 has; llvmpipe too).
class GlTextureFiltering {
 public:
  // Builds the mipmaps of the texture bound to GL_TEXTURE_2D and sets its filters.
  static void Mipmapped();
  // The anisotropy the GL allows, 1 where it has none (asked once per process).
  static float MaxAnisotropy();
};

}  // namespace engine
