#include "engine/backend/web/WebCanvas.h"

#include <emscripten/em_js.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Browsers report odd ratios (0 in some frames, huge after zooming in): keep it sane.
constexpr double kLowestRatio = 0.5;
constexpr double kHighestRatio = 4.0;
// WebGL's drawing buffers go to 4096 on many phones; larger would be cut silently.
constexpr int kLargestSide = 4096;

// The safe area's insets in CSS pixels (0 left, 1 top, 2 right, 3 bottom): the padding of
// the page's #safe, which is env(safe-area-inset-*) (shell.html); 0 where there is none.
EM_JS(double, roadfill_safe_area_inset, (int side), {
  var safe = document.getElementById('safe');
  if (!safe) return 0;
  var names = [ 'padding-left', 'padding-top', 'padding-right', 'padding-bottom' ];
  var value = parseFloat(getComputedStyle(safe).getPropertyValue(names[side]));
  return isFinite(value) && value > 0 ? value : 0;
});

// A phone's insets are a few dozen CSS pixels; more is a bad reading.
constexpr double kLargestInsetCss = 200.0;

}  // namespace

bool WebCanvas::Update() {
  double cssWidth = 0.0;
  double cssHeight = 0.0;
  if (emscripten_get_element_css_size(selector_, &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS) return false;
  double ratio = emscripten_get_device_pixel_ratio();
  if (!std::isfinite(ratio)) ratio = 1.0;
  ratio = std::clamp(ratio, kLowestRatio, kHighestRatio);
  cssWidth = std::max(cssWidth, 1.0);
  cssHeight = std::max(cssHeight, 1.0);
  const int width = std::clamp(static_cast<int>(std::lround(cssWidth * ratio)), 1, kLargestSide);
  const int height = std::clamp(static_cast<int>(std::lround(cssHeight * ratio)), 1, kLargestSide);
  devicePixelRatio_ = ratio;
  cssToPixels_ = width / cssWidth;
  // The insets are read every frame, not only on a resize: turning a phone from one
  // landscape to the other keeps its size and moves the notch to the other side, and
  // a rotation there and back between two frames leaves no size change to see.
  bool insetsMoved = false;
  for (int side = 0; side < 4; ++side) {
    const auto inset =
        static_cast<float>(std::clamp(roadfill_safe_area_inset(side), 0.0, kLargestInsetCss) * cssToPixels_);
    insetsMoved = insetsMoved || inset != safeAreaPx_[side];
    safeAreaPx_[side] = inset;
  }
  const bool resized = width != widthPx_ || height != heightPx_;
  if (resized) {
    widthPx_ = width;
    heightPx_ = height;
    // The page may have sized it already, before making the context (shell.html's
    // prepareWebGL); setting the same size again would still reallocate the buffer.
    int elementWidth = 0;
    int elementHeight = 0;
    if (emscripten_get_canvas_element_size(selector_, &elementWidth, &elementHeight) != EMSCRIPTEN_RESULT_SUCCESS ||
        elementWidth != width || elementHeight != height)
      emscripten_set_canvas_element_size(selector_, width, height);
  }
  return resized || insetsMoved;
}

}  // namespace engine
