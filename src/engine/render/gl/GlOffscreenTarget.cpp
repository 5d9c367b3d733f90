/*
 * Sets up a framebuffer to draw into and, when multisampled, a second one that receives the
 * resolved colour. With no samples both names refer to the same framebuffer, and that equality is
 * how Resolve and the destructor tell the two cases apart. Callers check completeness, draw,
 * resolve, then read.
 */
#include "engine/render/gl/GlOffscreenTarget.h"

#include <algorithm>

namespace engine {

GlOffscreenTarget::GlOffscreenTarget(int width, int height, int samples, bool alpha)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  const GLenum colorFormat = alpha ? GL_RGBA8 : GL_RGB8;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Asking for 16 where the driver allows 4 gives 4; a negative request gives 0, which takes the
  // single-framebuffer path.
  samples = std::clamp(samples, 0, static_cast<int>(maxSamples));

  glGenRenderbuffers(1, &colorSamples_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorSamples_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colorFormat, width_, height_);
  glGenRenderbuffers(1, &depthSamples_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthSamples_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width_, height_);
  glGenFramebuffers(1, &multisampled_);
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorSamples_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthSamples_);
  complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (samples == 0) {  // one sample a pixel: the picture is read where it is drawn
    resolved_ = multisampled_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }

  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, colorFormat, width_, height_);
  glGenFramebuffers(1, &resolved_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolved_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  complete_ = complete_ && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlOffscreenTarget::~GlOffscreenTarget() {
  // Without samples both names are one framebuffer, deleted once below; color_ is then still 0,
  // which GL ignores.
  if (resolved_ != multisampled_) glDeleteFramebuffers(1, &resolved_);
  glDeleteFramebuffers(1, &multisampled_);
  glDeleteRenderbuffers(1, &colorSamples_);
  glDeleteRenderbuffers(1, &depthSamples_);
  glDeleteRenderbuffers(1, &color_);
}

void GlOffscreenTarget::Resolve() const {
  if (resolved_ == multisampled_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
  // Only colour is copied, so depth stays behind. Both rectangles are the same size because a
  // multisampled blit cannot scale.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Framebuffer 0 is left bound, so drawing here again needs DrawFramebuffer() bound first.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
