#pragma once

#include <string>
#include <utility>

#include "engine/ui/Graphic.h"

namespace engine {

// An overlay picture filling its rectangle: a plain or rounded rectangle, a circle
// (an ellipse in a rectangle that is not square) or a named sprite.
class Image final : public Graphic {
 public:
  enum class Shape { rectangle, roundedRectangle, circle, sprite };

  Shape GetShape() const { return shape_; }
  void SetShape(Shape shape) { shape_ = shape; }
  // Corner radius of a rounded rectangle, in the element's units.
  float CornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float radius) { cornerRadius_ = radius > 0.0f ? radius : 0.0f; }
  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }

  static void DescribeFields(ComponentFields<Image>& fields);

 private:
  Shape shape_ = Shape::rectangle;
  float cornerRadius_ = 0.0f;
  std::string sprite_;
};

}  // namespace engine
