#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/offscreen/EglOffscreenContext.h"

namespace engine {

class GlOffscreenTarget;
class GlRenderer;

// Frames drawn without a window, for pictures: an EGL context, the GL renderer drawing
// into an offscreen picture of a fixed size, and that picture saved as PNG. What
// roadfill-desktop --offscreen and roadfill sim --render draw with.
class OffscreenFrames {
 public:
  OffscreenFrames();
  ~OffscreenFrames();
  OffscreenFrames(const OffscreenFrames&) = delete;
  OffscreenFrames& operator=(const OffscreenFrames&) = delete;

  // false with a one-line reason in error when this machine gives no GL context or the
  // renderer cannot start on it.
  bool Open(int width, int height, std::string& error);
  // The renderer, to hand to the engine as its render phase; valid after Open.
  GlRenderer& Renderer() { return *renderer_; }
  const GlRenderer& Renderer() const { return *renderer_; }
  // Writes the last frame drawn to path as a PNG.
  bool Save(const std::filesystem::path& path, std::string& error) const;
  int Width() const;
  int Height() const;

 private:
  EglOffscreenContext context_;  // first made, last let go: the GPU objects below need it
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<GlOffscreenTarget> picture_;
};

}  // namespace engine
