#include "engine/backend/web/WebCanvas.h"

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
  if (width == widthPx_ && height == heightPx_) return false;
  widthPx_ = width;
  heightPx_ = height;
  emscripten_set_canvas_element_size(selector_, width, height);
  return true;
}

}  // namespace engine
