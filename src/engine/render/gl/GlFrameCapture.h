#pragma once

#include "engine/render/RgbaImage.h"
#include "engine/render/gl/GlApi.h"

namespace engine {

// Reads the finished frame back from a framebuffer, for screenshots and render tests.
class GlFrameCapture {
 public:
  static RgbaImage Read(GLuint framebuffer, int width, int height);
};

}  // namespace engine
