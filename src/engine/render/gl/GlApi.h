#pragma once

// OpenGL ES 3.0, which WebGL2 mirrors: the renderer uses nothing beyond it, so the
// same code runs natively (Mesa, a phone's driver) and in the browser (emscripten).
#include <GLES3/gl3.h>

#include <cstdint>

namespace engine {

// Buffer storage the renderer has asked the driver for (glBufferData) since the start:
// a benchmark reads it to show that none is asked for once the first frames are drawn.
inline std::uint64_t& GlBufferAllocations() {
  static std::uint64_t count = 0;
  return count;
}

}  // namespace engine
