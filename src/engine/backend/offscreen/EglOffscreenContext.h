#pragma once

#include <string>

namespace engine {

// An OpenGL ES 3 context with no window and no display server: Mesa's surfaceless EGL
// platform. Frames are drawn into a framebuffer object (GlOffscreenTarget). Made
// current on creation; what the render tests and `roadfill sim --render` draw with.
class EglOffscreenContext {
 public:
  EglOffscreenContext() = default;
  ~EglOffscreenContext();
  EglOffscreenContext(const EglOffscreenContext&) = delete;
  EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

  // false with the reason in error when this machine cannot give one.
  bool Create(std::string& error);
  // The driver's name for what it runs on ("llvmpipe ...").
  std::string Renderer() const;

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace engine
