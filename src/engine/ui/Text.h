#pragma once

#include <string>
#include <utility>

#include "engine/ui/Graphic.h"

namespace engine {

// An overlay text, laid out in its rectangle.
class Text final : public Graphic {
 public:
  enum class Alignment { left, center, right };

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Height of a line in the element's units; must be positive.
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) {
    if (size > 0.0f) fontSize_ = size;
  }
  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment) { alignment_ = alignment; }

  static void DescribeFields(ComponentFields<Text>& fields);

 private:
  std::string text_;
  float fontSize_ = 48.0f;
  Alignment alignment_ = Alignment::center;
};

}  // namespace engine
