#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

template <class T>
class ComponentFields;
class Canvas;
class RectTransform;

// Something the overlay draws in its object's rectangle (an image, a text). It is
// shown while enabled and its object is active in the hierarchy; it adds a
// RectTransform to its object when it wakes if there is none.
class Graphic : public Component {
 public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  bool IsShown() const;
  RectTransform* GetRectTransform() const;
  // The canvas it sits on, or nullptr.
  Canvas* GetCanvas() const;
  // Its rectangle as the canvas adjusts it to whole pixels (unadjusted off a canvas).
  Rect PixelAdjustedRect() const;

  void Awake() override;

 protected:
  // The fields every graphic reads from content.
  template <class T>
  static void DescribeGraphicFields(ComponentFields<T>& fields) {
    fields.Field("enabled", &Graphic::SetEnabled);
    fields.Field("color", &Graphic::SetColor);
  }

 private:
  bool enabled_ = true;
  Color color_;
};

}  // namespace engine
