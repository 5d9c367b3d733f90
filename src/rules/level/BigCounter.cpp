/*
 * Keeps the text's object inactive from creation until the first SetText, which rescales the
 * counter, fills in the text and then fires the animation; nothing here hides it again.
 */
#include "rules/level/BigCounter.h"

#include "engine/animation/Animator.h"
#include "engine/content/ComponentFields.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "rules/camera/CameraMan.h"

namespace Script {

void BigCounter::DescribeFields(engine::ComponentFields<BigCounter>& fields) {
  fields.Field("_text", &BigCounter::_text).Required();
}

void BigCounter::Awake() {
  if (engine::TextMesh* text = _text.Get()) text->Object().SetActive(false);
}

void BigCounter::SetText(const std::string& t) {
  // Full size under an orthographic game camera, a tenth under a perspective one (as
  // without a camera).
  const CameraMan* director = CameraMan::Instance();
  // Instance gives null once that singleton has been destroyed, so a missing director counts as no
  // camera.
  const engine::Camera* camera = director != nullptr ? director->GameCamera() : nullptr;
  const bool orthographic = camera != nullptr && camera->IsOrthographic();
  // Set outright rather than multiplied, so repeated calls never compound the scale.
  GetTransform().SetLocalScale(engine::Vec3(orthographic ? 1.0f : 0.1f));
  if (engine::TextMesh* text = _text.Get()) {
    text->Object().SetActive(true);
    text->SetText(t);
  }
  // Without an animator the new text still shows, just unanimated.
  if (auto* animator = Object().GetComponent<engine::Animator>()) animator->SetTrigger("Count");
}

}  // namespace Script
