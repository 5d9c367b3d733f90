#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Named vector properties that override a shared material for one renderer only (its
// texture offset, say). Made once and filled again each frame by whoever owns it; the
// renderer copies it when it is applied. The renderer's shaders read "_BaseMap_ST"
// (x, y tiling; z, w offset) and "UVOffset" (x, y added to the offset when there is no
// "_BaseMap_ST").
class MaterialPropertyBlock {
 public:
  void SetVector(std::string_view name, Vec4 value);
  // false (and value untouched) when the block does not hold the property.
  bool GetVector(std::string_view name, Vec4& value) const;
  bool IsEmpty() const { return vectors_.empty(); }
  void Clear() { vectors_.clear(); }

 private:
  std::vector<std::pair<std::string, Vec4>> vectors_;
};

}  // namespace engine
