/*
 * Turns the live canvases of one scene into a flat list of quads. Build starts the list anew and
 * calls Walk on each root canvas that is active and enabled; Walk hands shown images and texts to
 * AddImage and AddText, and both use Place to carry local rectangles to screen pixels. Quads are
 * appended as the walk meets them, so the visiting order is the drawing order.
 */
#include "engine/ui/OverlayDrawList.h"

#include <algorithm>

#include "engine/render/GlyphAtlas.h"
#include "engine/scene/LiveSet.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

Vec4 ToVec4(Color c) { return Vec4(c.r, c.g, c.b, c.a); }

// The quad covering local rectangle [min, max] of an element, in screen pixels.
QuadInstance Place(const Mat4& toScreen, Vec2 min, Vec2 max) {
  QuadInstance quad;
  // The origin is transformed as a point (w = 1) and the sides as directions (w = 0), so only the
  // origin picks up the translation. At scale 0.5 and position (270, 480), a box from (-50, -50)
  // to (50, 50) gets origin (245, 455) and sides of 50 pixels.
  quad.origin = Vec3(Vec2(toScreen * Vec4(min, 0.0f, 1.0f)), 0.0f);
  quad.axisX = Vec3(Vec2(toScreen * Vec4(max.x - min.x, 0.0f, 0.0f, 0.0f)), 0.0f);
  quad.axisY = Vec3(Vec2(toScreen * Vec4(0.0f, max.y - min.y, 0.0f, 0.0f)), 0.0f);
  // The size stays in the element's own units, the same as the corner radius set in AddImage.
  quad.size = max - min;
  return quad;
}

Vec4 GlyphUv(const GlyphAtlas::Glyph& glyph) {
  using namespace glyph_atlas_data;
  return Vec4(static_cast<float>(glyph.x) / kWidth, static_cast<float>(glyph.y) / kHeight,
              static_cast<float>(glyph.x + glyph.width) / kWidth, static_cast<float>(glyph.y + glyph.height) / kHeight);
}

}  // namespace

void OverlayDrawList::Build(const Scene& scene) {
  quads_.clear();
  for (const Canvas* canvas : LiveSet<Canvas>::All()) {
    const SceneObject& object = canvas->Object();
    // A nested canvas is skipped because Walk reaches it from its root; starting there too would
    // add its elements twice.
    if (&object.GetScene() != &scene || !canvas->IsRootCanvas() || !canvas->IsActiveAndEnabled()) continue;
    Walk(canvas->GetTransform());
  }
}

void OverlayDrawList::Walk(const Transform& node) {
  const SceneObject& object = node.Object();
  if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return;
  for (const auto& component : object.Components()) {
    if (const auto* image = dynamic_cast<const Image*>(component.get())) {
      if (image->IsShown()) AddImage(*image);
    } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
      if (text->IsShown()) AddText(*text);
    }
  }
  for (const Transform* child : node.Children()) Walk(*child);
}

void OverlayDrawList::AddImage(const Image& image) {
  const Rect rect = image.PixelAdjustedRect();
  if (rect.width <= 0.0f || rect.height <= 0.0f) return;
  const Mat4& toScreen = image.GetTransform().LocalToWorld();
  const Vec4 color = ToVec4(image.GetColor());
  switch (image.GetShape()) {
    case Image::Shape::rectangle:
    case Image::Shape::roundedRectangle: {
      QuadInstance quad = Place(toScreen, rect.Min(), rect.Max());
      quad.color = color;
      if (image.GetShape() == Image::Shape::roundedRectangle)
        quad.radius = std::min(image.CornerRadius(), std::min(rect.width, rect.height) * 0.5f);
      quads_.push_back(quad);
      break;
    }
    case Image::Shape::circle: {
      QuadInstance quad = Place(toScreen, rect.Min(), rect.Max());
      quad.color = color;
      quad.kind = QuadInstance::ellipse;
      quads_.push_back(quad);
      break;
    }
    case Image::Shape::sprite: {
      const GlyphAtlas::Glyph* glyph = GlyphAtlas::Sprite(image.Sprite());
      // Zero sizes are caught here too, before the aspect divides by the height.
      if (glyph == nullptr || glyph->width == 0 || glyph->height == 0) {
        // A sprite the atlas lacks shows as its rectangle, so the layout stays visible.
        QuadInstance quad = Place(toScreen, rect.Min(), rect.Max());
        quad.color = color;
        quads_.push_back(quad);
        break;
      }
      // The symbol fills the rectangle as far as its shape allows, centred.
      const float aspect = static_cast<float>(glyph->width) / static_cast<float>(glyph->height);
      Vec2 size(rect.width, rect.height);
      // A 40 x 20 symbol (aspect 2) in a 100 x 100 rectangle keeps the width and gets height 50; a
      // 20 x 40 one keeps the height and gets width 50.
      if (size.x / size.y > aspect)
        size.x = size.y * aspect;
      else
        size.y = size.x / aspect;
      const Vec2 min = rect.Center() - size * 0.5f;
      QuadInstance quad = Place(toScreen, min, min + size);
      quad.color = color;
      quad.kind = QuadInstance::glyph;
      quad.uv = GlyphUv(*glyph);
      quads_.push_back(quad);
      break;
    }
  }
}

void OverlayDrawList::AddText(const Text& text) {
  if (text.GetText().empty()) return;
  const Rect rect = text.PixelAdjustedRect();
  const int alignment = text.GetAlignment() == Text::Alignment::left    ? -1
                        : text.GetAlignment() == Text::Alignment::right ? 1
                                                                        : 0;
  glyphs_.clear();
  TextLayout::Lay(text.GetText(), text.FontSize(), rect.width, alignment, glyphs_);
  const Mat4& toScreen = text.GetTransform().LocalToWorld();
  const Vec2 centre = rect.Center();
  const Vec4 color = ToVec4(text.GetColor());
  for (const GlyphQuad& glyph : glyphs_) {
    // The glyph boxes are taken as offsets from the rectangle's centre, not from its corner.
    QuadInstance quad = Place(toScreen, centre + glyph.min, centre + glyph.max);
    quad.color = color;
    quad.kind = QuadInstance::glyph;
    quad.uv = glyph.uv;
    quads_.push_back(quad);
  }
}

}  // namespace engine
