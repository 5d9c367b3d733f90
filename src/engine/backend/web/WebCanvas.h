#pragma once

namespace engine {

// The page's canvas, kept filling the viewport at the device's pixel ratio: its CSS
// size comes from the page (fixed, full window), its drawing buffer is that size times
// devicePixelRatio. Checked every frame, so resizes, rotations and zooms all land
// within a frame, whatever event the browser sends (or not).
class WebCanvas {
 public:
  explicit WebCanvas(const char* selector) : selector_(selector) {}

  // Re-reads the CSS size, the pixel ratio and the safe area; true when the drawing
  // buffer changed size or the safe area moved (a rotation moves the notch).
  bool Update();

  const char* Selector() const { return selector_; }
  int WidthPx() const { return widthPx_; }
  int HeightPx() const { return heightPx_; }
  double DevicePixelRatio() const { return devicePixelRatio_; }
  // Drawing-buffer pixels per CSS pixel along x (the ratio, after rounding).
  double CssToPixels() const { return cssToPixels_; }
  // The page's env(safe-area-inset-*) in drawing-buffer pixels: left, top, right, bottom.
  const float* SafeAreaPx() const { return safeAreaPx_; }

 private:
  const char* selector_;
  int widthPx_ = 0;
  int heightPx_ = 0;
  double devicePixelRatio_ = 1.0;
  double cssToPixels_ = 1.0;
  float safeAreaPx_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
