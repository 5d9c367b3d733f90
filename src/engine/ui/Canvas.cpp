/*
 * Fits a root canvas to the screen and answers scale and pixel-snapping questions for the elements
 * under it. Waking and the setters that affect the fit end in Refresh, which takes ScaleFactor,
 * places the object and sizes its rectangle, and does nothing while screen and scale match the
 * last fit. Refresh sizes the canvas through RectTransform setters, so the elements below keep
 * their anchored positions. A nested canvas is not fitted and takes its scale factor and pixel
 * snapping from the root.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/content/ComponentFields.h"
#include "engine/content/NamedValue.h"
#include "engine/scene/LiveSet.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

template <>
struct ContentValue<Canvas::ScaleMode> {
  static constexpr std::string_view kExpected = "\"scaleWithScreenSize\" or \"constantPixelSize\"";
  static constexpr std::string_view kPlural = "scale modes";
  static bool Read(const Json& json, Canvas::ScaleMode& out) {
    constexpr std::pair<std::string_view, Canvas::ScaleMode> kNames[] = {
        {"scaleWithScreenSize", Canvas::ScaleMode::scaleWithScreenSize},
        {"constantPixelSize", Canvas::ScaleMode::constantPixelSize}};
    return ReadNamedValue(json, out, kNames);
  }
};

void Canvas::DescribeFields(ComponentFields<Canvas>& fields) {
  fields.Field("scaleMode", &Canvas::SetScaleMode);
  fields.Field("referenceResolution", &Canvas::SetReferenceResolution);
  fields.Field("matchWidthOrHeight", &Canvas::SetMatchWidthOrHeight);
  fields.Field("scaleFactor", &Canvas::SetConstantScaleFactor);
  fields.Field("pixelPerfect", &Canvas::SetPixelPerfect);
}

namespace {
Vec2 ScreenPixels() {
  Engine* engine = Engine::CurrentOrNull();
  if (engine == nullptr) return Vec2(0.0f);
  return Vec2(static_cast<float>(engine->Screen().width), static_cast<float>(engine->Screen().height));
}
}  // namespace

void Canvas::OnDestroy() { LiveSet<Canvas>::Leave(this); }

void Canvas::Awake() {
  LiveSet<Canvas>::Join(this);
  if (Object().GetComponent<RectTransform>() == nullptr) {
    // Elements read from content before the canvas had a rectangle were laid out in
    // none: they keep the anchored positions they were given in the one it gets now.
    std::vector<RectTransform*> elements;
    Object().GetComponentsInChildren<RectTransform>(elements, true);
    std::vector<Vec2> anchored;
    anchored.reserve(elements.size());
    for (const RectTransform* element : elements) anchored.push_back(element->AnchoredPosition());
    // The new rectangle moves the anchors' reference points, so the anchored positions have to be
    // read before this line: with the default 100 x 100 rectangle, the reference of a child
    // anchored at 0 goes from 0 to -50.
    Object().AddComponent<RectTransform>();
    for (std::size_t i = 0; i < elements.size(); ++i) elements[i]->SetAnchoredPosition(anchored[i]);
  }
  Refresh();
}

void Canvas::SetScaleMode(ScaleMode mode) {
  scaleMode_ = mode;
  Refresh();
}

void Canvas::SetReferenceResolution(Vec2 resolution) {
  // Written as negations so that NaN is refused too; the former resolution then stays, and
  // ScaleFactor never divides by zero.
  if (!(resolution.x > 0.0f) || !(resolution.y > 0.0f)) return;
  referenceResolution_ = resolution;
  Refresh();
}

void Canvas::SetMatchWidthOrHeight(float match) {
  if (!std::isfinite(match)) return;
  match_ = std::clamp(match, 0.0f, 1.0f);
  Refresh();
}

void Canvas::SetConstantScaleFactor(float scale) {
  if (!(scale > 0.0f) || !std::isfinite(scale)) return;
  constantScale_ = scale;
  Refresh();
}

bool Canvas::IsRootCanvas() const {
  const Transform* parent = GetTransform().Parent();
  // The search starts at the parent, since Of would otherwise find this canvas itself.
  return parent == nullptr || Of(*parent) == nullptr;
}

const Canvas& Canvas::RootCanvas() const {
  const Canvas* root = this;
  for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent())
    if (const Canvas* above = t->Object().GetComponent<Canvas>()) root = above;
  return *root;
}

Canvas* Canvas::Of(const Transform& element) {
  for (const Transform* t = &element; t != nullptr; t = t->Parent())
    if (Canvas* canvas = t->Object().GetComponent<Canvas>()) return canvas;
  return nullptr;
}

float Canvas::ScaleFactor() const {
  const Canvas& root = RootCanvas();
  if (&root != this) return root.ScaleFactor();
  if (scaleMode_ == ScaleMode::constantPixelSize) return constantScale_;
  const Vec2 screen = ScreenPixels();
  if (!(screen.x > 0.0f) || !(screen.y > 0.0f)) return 1.0f;  // minimised: keep the layout sane
  const float byWidth = std::log2(screen.x / referenceResolution_.x);
  const float byHeight = std::log2(screen.y / referenceResolution_.y);
  // With a 540 x 1920 screen, the default reference and a match of 0.5, the logs are -1 and 0, the
  // blend is -0.5 and the factor about 0.71.
  return std::exp2(byWidth + (byHeight - byWidth) * match_);
}

Rect Canvas::PixelAdjustRect(const RectTransform& element) const {
  const Rect rect = element.GetRect();
  if (!RootCanvas().pixelPerfect_) return rect;
  const Mat4& toWorld = element.GetTransform().LocalToWorld();
  const Mat4 toLocal = glm::inverse(toWorld);
  // Rounds in world space, which is screen pixels here, and goes back: at scale 0.5 with no
  // offset, local 3 is pixel 1.5, rounds to 2 and returns as 4.
  auto snap = [&](Vec2 local) {
    const Vec4 world = toWorld * Vec4(local, 0.0f, 1.0f);
    const Vec4 snapped(std::round(world.x), std::round(world.y), world.z, 1.0f);
    return Vec2(toLocal * snapped);
  };
  const Vec2 a = snap(rect.Min()), b = snap(rect.Max());
  // Under rotation, rounding can carry a thin rectangle's corners past each other, so minimum and
  // maximum are sorted again.
  return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
}

void Canvas::Refresh() {
  if (!IsRootCanvas()) return;
  const Vec2 screen = ScreenPixels();
  const float scale = ScaleFactor();
  if (screen == fittedScreen_ && scale == fittedScale_) return;
  // Settings read from content before the canvas wakes have no rectangle to fit yet;
  // the fit is remembered only once it is done.
  RectTransform* rect = Object().GetComponent<RectTransform>();
  if (rect == nullptr) return;
  fittedScreen_ = screen;
  fittedScale_ = scale;
  Transform& transform = GetTransform();
  transform.SetLocalPosition(Vec3(screen * 0.5f, 0.0f));
  transform.SetLocalRotation(QuatIdentity());
  transform.SetLocalScale(Vec3(scale));
  rect->SetPivot(Vec2(0.5f));
  // The screen in reference units: a 540 x 960 screen at scale 0.5 puts the canvas at (270, 480)
  // with a size of 1080 x 1920.
  rect->SetSizeDelta(screen / scale);
}

}  // namespace engine
