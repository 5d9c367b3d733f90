#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class ComponentFields;
class MeshRenderer;
}  // namespace engine

// Gives one renderer its own texture offset without a material of its own: every
// frame it writes "_BaseMap_ST" = (0, 0, Offset) (no tiling, so the whole surface
// takes the texel at Offset: one picks a colour from a shared palette texture) and
// "UVOffset" = (Offset, 0, 0) into a property block made once and reused.
class UVOffset final : public engine::Behaviour {
 public:
  // Scene data: the renderer to override, and the offset.
  engine::Ref<engine::MeshRenderer> _renderer;
  engine::Vec2 Offset{0.0f, 0.0f};

  void Update() override;

  // The block applied last frame, or none before the first frame.
  const std::optional<engine::MaterialPropertyBlock>& PropertyBlock() const { return _propertyBlock2; }

  static void DescribeFields(engine::ComponentFields<UVOffset>& fields);

 private:
  std::optional<engine::MaterialPropertyBlock> _propertyBlock2;
};
