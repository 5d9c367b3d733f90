#pragma once

#include <functional>
#include <memory>

#include "engine/FrameSystem.h"

namespace engine {

// The renderer the engine steps, as one stable FrameSystem: the real renderer behind
// it is made by the shell's factory, let go when the WebGL context is lost (its GL
// objects are gone with the context) and made anew when the context comes back. So
// the game holds one pointer for the page's life and the renderer never sees a dead
// context. Without a renderer (no factory, or not drawing yet) it clears each frame to
// the page's colour.
class WebRendererSlot final : public FrameSystem {
 public:
  using Factory = std::function<std::unique_ptr<FrameSystem>()>;

  // drawing false: the renderer is made only once StartDrawing is called (a page opened
  // with ?render=off, which a test may want to look at in the end).
  explicit WebRendererSlot(Factory factory, bool drawing = true);
  ~WebRendererSlot() override;

  void Step(float dt) override;
  void ContextLost();
  void ContextRestored();
  // The renderer is made before the next frame (a frame runs only on a live context).
  void StartDrawing();
  bool Drawing() const { return drawing_; }

 private:
  Factory factory_;
  std::unique_ptr<FrameSystem> renderer_;
  bool drawing_;
  bool startPending_ = false;
};

}  // namespace engine
