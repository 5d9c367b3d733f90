#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One finger as the platform reports it in a frame. Positions are screen pixels with
// the origin at the bottom-left; deltaPosition is the movement since the last frame.
struct TouchPoint {
  int fingerId = 0;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};
};

// The raw pointer state of one frame, written by the backend before anything else
// runs. Touch devices fill touches; devices without touch support the mouse.
struct PointerState {
  bool touchSupported = false;
  std::vector<TouchPoint> touches;
  bool mouseHeld = false;  // primary button
  Vec2 mousePosition{0.0f};
};

// Where a backend's pointer input comes from; polled once at the start of each frame.
class PointerSource {
 public:
  virtual ~PointerSource() = default;
  virtual void Poll(PointerState& state) = 0;
};

// The drawing surface: its size in pixels, and how many pixels make one point of the
// device (3 on many phones; the overlay's scale and the renderer's viewport use it).
struct ScreenSize {
  int width = 540;
  int height = 960;
  float devicePixelRatio = 1.0f;
};

// The edges of the surface a phone's notch, rounded corners or home bar may hide, in
// pixels from each side (the page's env(safe-area-inset-*)); 0 where nothing does.
struct SafeAreaInsets {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  friend bool operator==(const SafeAreaInsets&, const SafeAreaInsets&) = default;
};

}  // namespace engine
