#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Named shader values that override a material's for one renderer only
// (MeshRenderer::SetPropertyBlock), so renderers that share a material keep sharing
// it and are still drawn together. Setting a name again replaces its value in place:
// a block that is reused every frame allocates nothing after its first fill.
class MaterialPropertyBlock {
 public:
  void SetVector(std::string_view name, Vec4 value);
  std::optional<Vec4> GetVector(std::string_view name) const;
  const std::vector<std::pair<std::string, Vec4>>& Vectors() const { return vectors_; }
  bool IsEmpty() const { return vectors_.empty(); }
  void Clear() { vectors_.clear(); }

  friend bool operator==(const MaterialPropertyBlock&, const MaterialPropertyBlock&) = default;

 private:
  std::vector<std::pair<std::string, Vec4>> vectors_;
};

}  // namespace engine
