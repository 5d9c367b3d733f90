#pragma once

#include <emscripten/html5_webgl.h>

namespace engine {

// The canvas's WebGL2 context. The browser may take it away at any time (a phone
// reclaiming the GPU, a driver reset): then every GL object is gone, nothing may be
// drawn until it comes back, and the game must make its GL objects anew. The loss
// and the return are noted here and picked up by the shell between frames.
class WebGlContext {
 public:
  explicit WebGlContext(const char* canvasSelector);
  ~WebGlContext();
  WebGlContext(const WebGlContext&) = delete;
  WebGlContext& operator=(const WebGlContext&) = delete;

  // False when the browser has no WebGL2 (the page then says so).
  bool Created() const { return context_ > 0; }
  bool Lost() const { return lost_; }
  // True once after the context came back; the caller rebuilds its GL objects.
  bool TakeRestored();

 private:
  static EM_BOOL OnLost(int eventType, const void* reserved, void* self);
  static EM_BOOL OnRestored(int eventType, const void* reserved, void* self);

  const char* canvas_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  bool lost_ = false;
  bool restored_ = false;
};

}  // namespace engine
