#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class ComponentFields;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

// The run's heads-up display at the top of the screen: the level number and a thin
// bar of the way to the finish. It shows while a run is on (from the start to the end
// screen) and hides on the start prompt and the end screens. It only reads the game.
class RunHud final : public engine::Behaviour {
 public:
  void Update() override;

  // How far the machine is along the road to the finish, 0 at the start, 1 there.
  static float WayToFinish(float distanceZ, float blockLength, std::int32_t length);

  static void DescribeFields(engine::ComponentFields<RunHud>& fields);

 private:
  engine::Ref<engine::SceneObject> _panel;
  engine::Ref<engine::Text> _levelText;
  engine::Ref<engine::RectTransform> _progressFill;
  int _shownLevel = -1;
};
