#pragma once

#include <emscripten/html5.h>

#include <vector>

#include "engine/input/PointerState.h"

namespace engine {

// The page's touches and mouse as the engine's pointer state, through html5.h.
//
// Fingers are reported in the order they went down, so touches.front() is the first
// finger; each carries its own movement since the last frame. A tap that starts and
// ends between two frames still shows for one frame, so no tap is lost at a low frame
// rate. The page counts as a touch device from its first touch (or from the start on a
// phone: primary pointer coarse) and as a mouse device from a real mouse press; touch
// events are claimed by the page, so the browser never makes mouse events from them.
//
// Positions are drawing-buffer pixels with the origin at the bottom-left.
class WebPointer final : public PointerSource {
 public:
  // Listens on the canvas (touches, mouse presses) and the window (mouse moves and
  // releases outside the canvas) until destroyed.
  explicit WebPointer(const char* canvasSelector);
  ~WebPointer() override;
  WebPointer(const WebPointer&) = delete;
  WebPointer& operator=(const WebPointer&) = delete;

  // CSS pixels to drawing-buffer pixels, and the buffer's height (to flip y).
  void SetPixelScale(double cssToPixels, int heightPx);
  // Lets go of every finger and the mouse button (the page was hidden mid-touch).
  void ReleaseAll();
  void Poll(PointerState& state) override;

 private:
  struct Finger {
    int id = 0;
    Vec2 css{0.0f};       // CSS pixels from the top-left
    Vec2 moved{0.0f};     // CSS pixels since the last poll
    bool lifted = false;  // up since the last poll: reported once more, then dropped
  };

  static EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* event, void* self);
  static EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* event, void* self);
  void Touch(int eventType, const EmscriptenTouchEvent& event);
  void Mouse(int eventType, const EmscriptenMouseEvent& event);
  Finger* FindFinger(int id);
  Vec2 ToPixels(Vec2 css) const;

  const char* canvas_;
  std::vector<Finger> fingers_;
  bool touchSupported_ = false;
  bool mouseHeld_ = false;
  bool mousePressedSincePoll_ = false;
  Vec2 mouseCss_{0.0f};
  double cssToPixels_ = 1.0;
  int heightPx_ = 0;
};

}  // namespace engine
