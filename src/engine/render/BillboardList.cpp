/*
 * Collects one frame's quads for dots and 3D text in a single list. Begin must come first, since
 * it empties the list and sets the camera axes that AddDot uses. Text takes its orientation from
 * its own transform instead.
 */
#include "engine/render/BillboardList.h"

#include "engine/render/TextLayout.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/LiveSet.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void BillboardList::Begin(Vec3 cameraRight, Vec3 cameraUp) {
  right_ = cameraRight;
  up_ = cameraUp;
  quads_.clear();
}

void BillboardList::AddDot(Vec3 position, Color color, float size) {
  // Written as negations so that NaN is skipped too.
  if (!(size > 0.0f) || !(color.a > 0.0f)) return;
  QuadInstance quad;
  // The origin is a corner, not the centre: size 2 at (5, 5, 0) with axes x and y starts at (4, 4,
  // 0).
  quad.origin = position - (right_ + up_) * (size * 0.5f);
  quad.axisX = right_ * size;
  quad.axisY = up_ * size;
  quad.size = Vec2(size);
  quad.kind = QuadInstance::softDot;
  quad.color = Vec4(color.r, color.g, color.b, color.a);
  quads_.push_back(quad);
}

void BillboardList::AddTextMeshes(const Scene& scene) {
  std::vector<GlyphQuad> glyphs;
  for (const TextMesh* text : LiveSet<TextMesh>::All()) {
    const SceneObject& object = text->Object();
    // The live set is not limited to one scene.
    if (&object.GetScene() != &scene || !object.ActiveInHierarchy() || object.IsBeingDestroyed()) continue;
    if (text->GetText().empty()) continue;
    glyphs.clear();
    TextLayout::Lay(text->GetText(), 1.0f, 0.0f, 0, glyphs);
    const Mat4& toWorld = text->GetTransform().LocalToWorld();
    const Color c = text->GetColor();
    for (const GlyphQuad& glyph : glyphs) {
      QuadInstance quad;
      quad.origin = Vec3(toWorld * Vec4(glyph.min, 0.0f, 1.0f));
      // With w = 0 the edges take the object's rotation and scale but not its position.
      quad.axisX = Vec3(toWorld * Vec4(glyph.max.x - glyph.min.x, 0.0f, 0.0f, 0.0f));
      quad.axisY = Vec3(toWorld * Vec4(0.0f, glyph.max.y - glyph.min.y, 0.0f, 0.0f));
      quad.size = glyph.max - glyph.min;
      quad.kind = QuadInstance::glyph;
      quad.color = Vec4(c.r, c.g, c.b, c.a);
      quad.uv = glyph.uv;
      quads_.push_back(quad);
    }
  }
}

}  // namespace engine
