#pragma once

#include "engine/scene/Component.h"

// Marks the template of one road cell. It has no state and no behaviour; the field's
// RoadBlock template must carry it, which the content loader checks.
class RoadBlock final : public engine::Component {
 public:
  bool DeletesQuietly() const override { return true; }
};
