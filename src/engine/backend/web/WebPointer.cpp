/*
 * Gathers touch and mouse events as they arrive and hands them over as one PointerState per Poll.
 * The callbacks get this object as their user data and store positions in CSS pixels; Poll
 * converts them with the latest scale from SetPixelScale, so a resize between an event and the
 * poll still comes out right. Poll also resets whatever is counted since the last poll, so it
 * changes state and a second call in the same frame would report no movement.
 */
#include "engine/backend/web/WebPointer.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace {

// A phone or tablet: its primary pointer is a finger.
// clang-format off
EM_JS(int, roadfill_primary_pointer_is_touch, (), {
  try {
    return (window.matchMedia && window.matchMedia("(pointer: coarse)").matches) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
// clang-format on

constexpr int kMainMouseButton = 0;

}  // namespace

namespace engine {

WebPointer::WebPointer(const char* canvasSelector)
    : canvas_(canvasSelector), touchSupported_(roadfill_primary_pointer_is_touch() != 0) {
  emscripten_set_touchstart_callback(canvas_, this, true, &WebPointer::OnTouch);
  emscripten_set_touchmove_callback(canvas_, this, true, &WebPointer::OnTouch);
  emscripten_set_touchend_callback(canvas_, this, true, &WebPointer::OnTouch);
  emscripten_set_touchcancel_callback(canvas_, this, true, &WebPointer::OnTouch);
  emscripten_set_mousedown_callback(canvas_, this, true, &WebPointer::OnMouse);
  // On the window, since a button let go outside the canvas would otherwise never be seen and
  // mouseHeld_ would stay true.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebPointer::OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebPointer::OnMouse);
}

// A null callback removes the listener. Each one holds a pointer to this object, so none may stay
// registered once it is gone.
WebPointer::~WebPointer() {
  emscripten_set_touchstart_callback(canvas_, nullptr, true, nullptr);
  emscripten_set_touchmove_callback(canvas_, nullptr, true, nullptr);
  emscripten_set_touchend_callback(canvas_, nullptr, true, nullptr);
  emscripten_set_touchcancel_callback(canvas_, nullptr, true, nullptr);
  emscripten_set_mousedown_callback(canvas_, nullptr, true, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
}

void WebPointer::SetPixelScale(double cssToPixels, int heightPx) {
  cssToPixels_ = cssToPixels;
  heightPx_ = heightPx;
}

// Dropped fingers are not reported as lifted. Later move or end events for their ids find no
// finger and are ignored.
void WebPointer::ReleaseAll() {
  fingers_.clear();
  mouseHeld_ = false;
  mousePressedSincePoll_ = false;
}

EM_BOOL WebPointer::OnTouch(int eventType, const EmscriptenTouchEvent* event, void* self) {
  static_cast<WebPointer*>(self)->Touch(eventType, *event);
  return EM_TRUE;  // the page takes the touch: no scroll, zoom or mouse events made from it
}

EM_BOOL WebPointer::OnMouse(int eventType, const EmscriptenMouseEvent* event, void* self) {
  static_cast<WebPointer*>(self)->Mouse(eventType, *event);
  return EM_FALSE;  // the window's own mouse handling (focus, menus) stays
}

// The pointer leads into fingers_, so it is good only until the vector grows or is erased from.
WebPointer::Finger* WebPointer::FindFinger(int id) {
  auto found = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
  return found == fingers_.end() ? nullptr : &*found;
}

void WebPointer::Touch(int eventType, const EmscriptenTouchEvent& event) {
  touchSupported_ = true;
  // Keeps the index inside the event's fixed array of touches.
  const int count = std::clamp(event.numTouches, 0, 32);
  for (int i = 0; i < count; ++i) {
    const EmscriptenTouchPoint& point = event.touches[i];
    // The event also lists fingers that did not change; without this skip, one finger's end would
    // lift them all.
    if (!point.isChanged) continue;
    const Vec2 css(static_cast<float>(point.clientX), static_cast<float>(point.clientY));
    Finger* finger = FindFinger(point.identifier);
    switch (eventType) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        if (finger == nullptr) {
          fingers_.push_back(Finger{point.identifier, css, Vec2(0.0f), false});
        } else {  // an id the browser reuses before we saw its end
          *finger = Finger{point.identifier, css, Vec2(0.0f), false};
        }
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        if (finger != nullptr && !finger->lifted) {
          // Several moves in one frame add up: x going 10, 14, 13 leaves moved.x at 4 - 1 = 3.
          finger->moved += css - finger->css;
          finger->css = css;
        }
        break;
      default:  // end or cancel: the last position counts, then the finger goes
        if (finger != nullptr) {
          finger->moved += css - finger->css;
          finger->css = css;
          // Only marked here, so that Poll can still report a tap that began and ended since the
          // last one.
          finger->lifted = true;
        }
        break;
    }
  }
}

void WebPointer::Mouse(int eventType, const EmscriptenMouseEvent& event) {
  mouseCss_ = Vec2(static_cast<float>(event.clientX), static_cast<float>(event.clientY));
  // The position above is taken first, so it follows the mouse whichever button the event names.
  if (event.button != kMainMouseButton) return;
  if (eventType == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    touchSupported_ = false;  // a real mouse: touch events are claimed, so none is made from a touch
    mouseHeld_ = true;
    mousePressedSincePoll_ = true;
  } else if (eventType == EMSCRIPTEN_EVENT_MOUSEUP) {
    // mousePressedSincePoll_ stays set, so a click shorter than a frame still reads as held in the
    // next Poll.
    mouseHeld_ = false;
  }
}

Vec2 WebPointer::ToPixels(Vec2 css) const {
  const float scale = static_cast<float>(cssToPixels_);
  // With a scale of 2 and a height of 1600, CSS (100, 50) becomes (200, 1600 - 100) = (200, 1500).
  return Vec2(css.x * scale, static_cast<float>(heightPx_) - css.y * scale);
}

void WebPointer::Poll(PointerState& state) {
  const float scale = static_cast<float>(cssToPixels_);
  state.touchSupported = touchSupported_;
  state.touches.clear();
  for (Finger& finger : fingers_) {
    // Up on the screen is up in the game: y is flipped, so is its movement.
    state.touches.push_back(TouchPoint{finger.id, ToPixels(finger.css), Vec2(finger.moved.x, -finger.moved.y) * scale});
    finger.moved = Vec2(0.0f);
  }
  // Runs after the loop has reported the lifted fingers; remove_if keeps the others in order, so
  // the earliest finger stays first.
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.lifted; }),
                 fingers_.end());
  state.mouseHeld = mouseHeld_ || mousePressedSincePoll_;
  state.mousePosition = ToPixels(mouseCss_);
  mousePressedSincePoll_ = false;
}

}  // namespace engine
