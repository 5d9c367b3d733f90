#pragma once

#include <string>
#include <utility>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class ComponentFields;

// A text standing in the 3D scene (as opposed to the overlay's Text): its characters
// are laid out in the object's x/y plane, one world unit per line height at scale 1,
// centred on the object. The renderer walks the awake ones (LiveSet<TextMesh>).
class TextMesh final : public Component {
 public:
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  void Awake() override;
  void OnDestroy() override;

  static void DescribeFields(ComponentFields<TextMesh>& fields);

 private:
  std::string text_;
  Color color_;
};

}  // namespace engine
