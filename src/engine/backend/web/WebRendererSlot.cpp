/*
 * Forwards each Step to the renderer its factory made, or clears the frame while there is none;
 * StartDrawing only sets flags, so the factory runs inside the next Step.
 */
#include "engine/backend/web/WebRendererSlot.h"

#include <GLES3/gl3.h>

#include <utility>

namespace engine {

WebRendererSlot::WebRendererSlot(Factory factory, bool drawing) : factory_(std::move(factory)), drawing_(drawing) {
  if (factory_ && drawing_) renderer_ = factory_();
}

WebRendererSlot::~WebRendererSlot() = default;

void WebRendererSlot::Step(float dt) {
  if (startPending_) {
    startPending_ = false;
    if (factory_) renderer_ = factory_();
  }
  if (renderer_ != nullptr) {
    renderer_->Step(dt);
    return;
  }
  glClearColor(0.122f, 0.165f, 0.267f, 1.0f);  // the page's background, #1f2a44
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void WebRendererSlot::ContextLost() { renderer_.reset(); }

void WebRendererSlot::ContextRestored() {
  renderer_.reset();
  // The factory runs right below when drawing is on, so a start still pending would make a second
  // renderer in the next Step.
  startPending_ = false;
  if (factory_ && drawing_) renderer_ = factory_();
}

void WebRendererSlot::StartDrawing() {
  if (drawing_) return;
  drawing_ = true;
  startPending_ = true;
}

}  // namespace engine
