#include "engine/backend/web/WebGlContext.h"

#include <emscripten/html5.h>

#include "engine/core/Log.h"

namespace engine {

WebGlContext::WebGlContext(const char* canvasSelector) : canvas_(canvasSelector) {
  // The page may have made the context already, with the same attributes, while the
  // code compiled (shell.html's prepareWebGL): this request then gets that one.
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;  // an opaque canvas composites cheaper
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  // No multisampled canvas: the renderer antialiases in a buffer of its own when asked.
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_TRUE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
  attributes.failIfMajorPerformanceCaveat = EM_FALSE;
  // The renderer needs no extension beyond WebGL2 itself; turning them all on costs
  // the start a round trip to the GPU process for each (35 ms on a loaded machine).
  attributes.enableExtensionsByDefault = EM_FALSE;
  context_ = emscripten_webgl_create_context(canvas_, &attributes);
  if (context_ <= 0) {
    Log::Error("web: this browser gives no WebGL2 context");
    context_ = 0;
    return;
  }
  emscripten_webgl_make_context_current(context_);
  emscripten_set_webglcontextlost_callback(canvas_, this, true, &WebGlContext::OnLost);
  emscripten_set_webglcontextrestored_callback(canvas_, this, true, &WebGlContext::OnRestored);
}

WebGlContext::~WebGlContext() {
  if (context_ == 0) return;
  emscripten_set_webglcontextlost_callback(canvas_, nullptr, true, nullptr);
  emscripten_set_webglcontextrestored_callback(canvas_, nullptr, true, nullptr);
  emscripten_webgl_destroy_context(context_);
}

bool WebGlContext::TakeRestored() {
  const bool restored = restored_;
  restored_ = false;
  return restored;
}

EM_BOOL WebGlContext::OnLost(int, const void*, void* self) {
  auto* context = static_cast<WebGlContext*>(self);
  context->lost_ = true;
  context->restored_ = false;
  Log::Warning("web: the WebGL context was lost; waiting for it to come back");
  return EM_TRUE;  // prevents the default, which is never to restore it
}

EM_BOOL WebGlContext::OnRestored(int, const void*, void* self) {
  auto* context = static_cast<WebGlContext*>(self);
  context->lost_ = false;
  context->restored_ = true;
  emscripten_webgl_make_context_current(context->context_);
  Log::Info("web: the WebGL context is back");
  return EM_TRUE;
}

}  // namespace engine
