#pragma once

#include "engine/render/gl/GlApi.h"

namespace engine {

// A framebuffer of its own to draw frames into: colour and depth (multisampled when
// samples > 0), resolved into a plain colour buffer that can be read back. Without
// alpha the colour is RGB8: a multisampled buffer resolves only into one of the same
// format, and an opaque canvas's own buffer has no alpha.
class GlOffscreenTarget {
 public:
  GlOffscreenTarget(int width, int height, int samples, bool alpha = true);
  ~GlOffscreenTarget();
  GlOffscreenTarget(const GlOffscreenTarget&) = delete;
  GlOffscreenTarget& operator=(const GlOffscreenTarget&) = delete;

  bool IsComplete() const { return complete_; }
  // Where the renderer draws.
  GLuint DrawFramebuffer() const { return multisampled_; }
  // Resolves the samples (nothing to do with one a pixel); then the picture is in
  // ReadFramebuffer().
  void Resolve() const;
  GLuint ReadFramebuffer() const { return resolved_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_, height_;
  GLuint multisampled_ = 0, resolved_ = 0;
  GLuint colorSamples_ = 0, depthSamples_ = 0, color_ = 0;
  bool complete_ = false;
};

}  // namespace engine
