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

// Slides one renderer's texture across its surface (a moving belt, flowing stripes):
// every frame the offset grows by `speed` times the frame time, kept within [0, 1),
// and goes to the renderer as its "UVOffset" override, added to the material's own
// offset. The material stays shared; one property block is made once and reused.
class TextureScroll final : public Behaviour {
 public:
  // Content: the renderer (of the same template) and texture widths per second.
  Ref<MeshRenderer> _renderer;
  Vec2 speed{0.0f, 0.0f};

  Vec2 Offset() const { return offset_; }

  void Update() override;

  static void DescribeFields(ComponentFields<TextureScroll>& fields);

 private:
  Vec2 offset_{0.0f, 0.0f};
  std::optional<MaterialPropertyBlock> block_;
};

}  // namespace engine
