#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "rules/framework/Singleton.h"

namespace engine {
template <class T>
class ComponentFields;
class TextMesh;
}  // namespace engine

namespace Script {

// A large count standing in the 3D scene, popped by its "Count" animation. No run
// shows it; a control of the scene may, and every tap that leaves an end screen hides
// its object again.
class BigCounter final : public Tools::Singleton<BigCounter> {
 public:
  static constexpr std::string_view kQualifiedName = "Script.BigCounter";

  // At creation the text is hidden.
  void Awake() override;
  // Shows t, sized for the game camera's projection, on a counter the caller has
  // activated, and plays "Count".
  void SetText(const std::string& t);

  static void DescribeFields(engine::ComponentFields<BigCounter>& fields);

 private:
  engine::Ref<engine::TextMesh> _text;
};

}  // namespace Script
