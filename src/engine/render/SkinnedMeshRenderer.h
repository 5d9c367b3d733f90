#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace engine {

// A deformable mesh's renderer: its blend-shape weights, on the 0-to-100 scale. Values
// outside that scale are kept as given (a figure may be pushed past a shape).
class SkinnedMeshRenderer final : public Component {
 public:
  void SetBlendShapeCount(int count) { weights_.assign(count > 0 ? count : 0, 0.0f); }
  int BlendShapeCount() const { return static_cast<int>(weights_.size()); }
  // An index the mesh does not have reads 0 and ignores writes.
  float GetBlendShapeWeight(int index) const {
    return index >= 0 && index < BlendShapeCount() ? weights_[index] : 0.0f;
  }
  void SetBlendShapeWeight(int index, float weight) {
    if (index >= 0 && index < BlendShapeCount()) weights_[index] = weight;
  }

 private:
  std::vector<float> weights_ = std::vector<float>(2, 0.0f);
};

}  // namespace engine
