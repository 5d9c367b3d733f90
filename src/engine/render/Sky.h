#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class ComponentFields;

// The sky a scene asks for: its gradient from the horizon up, and the fog that fades
// the world into the horizon's colour between two distances from the camera.
struct SkyLook {
  Color zenith{0.36f, 0.64f, 0.92f, 1.0f};
  Color horizon{0.84f, 0.92f, 0.97f, 1.0f};
  float fogStart = 70.0f;
  float fogEnd = 190.0f;
};

// Puts its sky up when its object is made (a level's field, say) and leaves it up for
// what comes after, until another Sky replaces it: so the sky never flashes back to the
// renderer's own between two levels. Level data, so each level may look different.
class Sky final : public Component {
 public:
  Color zenith = SkyLook{}.zenith;
  Color horizon = SkyLook{}.horizon;
  float fogStart = SkyLook{}.fogStart;
  float fogEnd = SkyLook{}.fogEnd;

  void Awake() override;

  static void DescribeFields(ComponentFields<Sky>& fields);
};

}  // namespace engine
