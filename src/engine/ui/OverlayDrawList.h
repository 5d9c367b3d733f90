#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/QuadInstance.h"
#include "engine/render/TextLayout.h"

namespace engine {

class Canvas;
class Image;
class Scene;
class Text;
class Transform;

// The screen overlay as quads in screen pixels, in drawing order: each root canvas of the scene
// (LiveSet<Canvas>), its elements depth first in their hierarchy's order, so children
// cover their parents and later siblings the earlier ones. Needs no GPU.
class OverlayDrawList {
 public:
  void Build(const Scene& scene);
  const std::vector<QuadInstance>& Quads() const { return quads_; }

 private:
  void Walk(const Transform& node);
  void AddImage(const Image& image);
  void AddText(const Text& text);

  std::vector<QuadInstance> quads_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace engine
