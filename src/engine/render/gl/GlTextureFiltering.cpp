/*
 * Gives the currently bound 2D texture mipmaps, trilinear minification and, where the extension
 * exists, anisotropic filtering. The texture's base level must already be uploaded, since the
 * smaller levels are computed from it.
 */
#include "engine/render/gl/GlTextureFiltering.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// From EXT_texture_filter_anisotropic; GLES3's headers do not name them.
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;
constexpr GLenum kMaxTextureMaxAnisotropy = 0x84FF;
constexpr float kWantedAnisotropy = 8.0f;

bool HasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (extension != nullptr && std::strcmp(extension, name) == 0) return true;
  }
  return false;
}
}  // namespace

float GlTextureFiltering::MaxAnisotropy() {
  // The first call needs a current GL context; later calls reuse its answer.
  static const float most = [] {
    if (!HasExtension("GL_EXT_texture_filter_anisotropic")) return 1.0f;
    GLfloat value = 1.0f;
    glGetFloatv(kMaxTextureMaxAnisotropy, &value);
    return std::max(1.0f, value);
  }();
  return most;
}

void GlTextureFiltering::Mipmapped() {
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  // A GL limit of 16 gives 8 and a limit of 4 gives 4; at 1 the parameter is not set, because
  // without the extension its name is an invalid enum.
  if (const float anisotropy = std::min(kWantedAnisotropy, MaxAnisotropy()); anisotropy > 1.0f)
    glTexParameterf(GL_TEXTURE_2D, kTextureMaxAnisotropy, anisotropy);
}

}  // namespace engine
