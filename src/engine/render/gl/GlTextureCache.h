#pragma once

#include <memory>
#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/render/gl/GlApi.h"

namespace engine {

// Uploads each material texture once, the first time it is drawn; a material without
// one samples a white texel. Entries of textures that are gone are freed by Collect.
class GlTextureCache {
 public:
  GlTextureCache();
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  GLuint Get(const std::shared_ptr<const Texture>& texture);
  void Collect();

 private:
  struct Entry {
    std::weak_ptr<const Texture> texture;
    GLuint id = 0;
  };
  static GLuint Upload(const Texture& texture);

  GLuint white_ = 0;
  std::unordered_map<const Texture*, Entry> textures_;
};

}  // namespace engine
