#include "engine/render/gl/GlTextureCache.h"

#include "engine/render/gl/GlTextureFiltering.h"

namespace engine {

// One texel has nothing to blend: no mipmaps for the white of untextured materials,
// which would otherwise be filtered as if it were stripes (and Mesa's software
// rasteriser, sampling it anisotropically on a face whose coordinates do not change,
// can spin for minutes on one triangle).
GlTextureCache::GlTextureCache() { white_ = Upload(Texture(1, 1, {255, 255, 255, 255}, false, false)); }

GlTextureCache::~GlTextureCache() {
  glDeleteTextures(1, &white_);
  for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.id);
}

GLuint GlTextureCache::Upload(const Texture& texture) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture.Pixels().data());
  const GLint filter = texture.Smooth() ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, texture.Smooth() ? GL_CLAMP_TO_EDGE : GL_REPEAT);
  // Stripes and checkers far down the road blend into their average instead of
  // shimmering; a palette keeps its texels apart (one is picked by offset).
  if (texture.Mipmapped()) GlTextureFiltering::Mipmapped();
  return id;
}

GLuint GlTextureCache::Get(const std::shared_ptr<const Texture>& texture) {
  if (!texture) return white_;
  auto it = textures_.find(texture.get());
  if (it != textures_.end() && it->second.texture.expired()) {
    glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
    it = textures_.end();
  }
  if (it == textures_.end()) it = textures_.emplace(texture.get(), Entry{texture, Upload(*texture)}).first;
  return it->second.id;
}

void GlTextureCache::Collect() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!it->second.texture.expired()) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.id);
    it = textures_.erase(it);
  }
}

}  // namespace engine
