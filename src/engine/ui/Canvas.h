#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Rect.h"

namespace engine {

template <class T>
class ComponentFields;
class RectTransform;
class Transform;

// The root of the screen overlay. It is a screen-space canvas: it places its object at
// the centre of the screen and scales it by the scale factor, so its world coordinates
// are screen pixels (origin bottom-left) while the elements under it are laid out in
// reference units. Its own rectangle is the screen in those units.
//
// Scale factor: with scaleWithScreenSize (the default, made for a portrait phone of
// 1080 x 1920), the screen's width and height are compared with the reference
// resolution and blended in log space by MatchWidthOrHeight (0: match the width,
// 1: the height); with constantPixelSize it is the constant factor.
//
// A canvas under another canvas is part of it and follows the root's settings. The
// renderer draws the awake canvases (LiveSet<Canvas>) that are roots.
class Canvas final : public Behaviour {
 public:
  enum class ScaleMode { constantPixelSize, scaleWithScreenSize };

  ScaleMode GetScaleMode() const { return scaleMode_; }
  void SetScaleMode(ScaleMode mode);
  Vec2 ReferenceResolution() const { return referenceResolution_; }
  // Both sides must be positive.
  void SetReferenceResolution(Vec2 resolution);
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);  // kept within 0..1
  float ConstantScaleFactor() const { return constantScale_; }
  void SetConstantScaleFactor(float scale);  // must be positive
  // Pixel-adjusted rectangles snap to whole screen pixels (on by default).
  bool PixelPerfect() const { return pixelPerfect_; }
  void SetPixelPerfect(bool pixelPerfect) { pixelPerfect_ = pixelPerfect; }

  float ScaleFactor() const;
  // The element's rectangle (in its own space) with its corners moved to whole pixels.
  Rect PixelAdjustRect(const RectTransform& element) const;

  bool IsRootCanvas() const;
  const Canvas& RootCanvas() const;
  // The canvas an overlay element sits on: the nearest one at or above it, or nullptr.
  static Canvas* Of(const Transform& element);

  // Fits the canvas to the screen again if the screen or the settings changed; runs
  // when it wakes and every frame.
  void Refresh();

  void Awake() override;
  void OnDestroy() override;
  void Update() override { Refresh(); }

  static void DescribeFields(ComponentFields<Canvas>& fields);

 private:
  ScaleMode scaleMode_ = ScaleMode::scaleWithScreenSize;
  Vec2 referenceResolution_{1080.0f, 1920.0f};
  float match_ = 0.0f;
  float constantScale_ = 1.0f;
  bool pixelPerfect_ = true;

  Vec2 fittedScreen_{-1.0f};
  float fittedScale_ = -1.0f;
};

}  // namespace engine
