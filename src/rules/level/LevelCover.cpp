/*
 * Holds an image at full cover while a level is being built, then fades it out by elapsed time.
 * Update picks one phase a frame, building before holding before fading, and Show turns the
 * resulting opacity into the image's alpha.
 */
#include "rules/level/LevelCover.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/content/ComponentFields.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/Image.h"
#include "rules/level/Level.h"

void LevelCover::DescribeFields(engine::ComponentFields<LevelCover>& fields) {
  fields.Field("fadeSeconds", &LevelCover::fadeSeconds);
}

void LevelCover::Awake() {
  // Read before Show first writes to the image, so a cover drawn half transparent keeps that as
  // its full strength.
  if (const engine::Image* image = Object().GetComponent<engine::Image>()) _baseAlpha = image->GetColor().a;
  Show();
}

void LevelCover::Update() {
  const Level* level = Level::Instance();
  if (level != nullptr && level->Building()) {
    _opacity = 1.0f;
    _holdFrames = 1;
  } else if (_holdFrames > 0) {
    --_holdFrames;
  } else if (_opacity > 0.0f) {
    const float dt = engine::Time::Delta();
    // A fadeSeconds of zero or less, or a dt that is not finite, ends the fade in one step.
    const float step = fadeSeconds > 0.0f && std::isfinite(dt) ? std::max(dt, 0.0f) / fadeSeconds : 1.0f;
    _opacity = std::max(0.0f, _opacity - step);
  }
  Show();
}

void LevelCover::Show() {
  if (engine::Image* image = Object().GetComponent<engine::Image>()) {
    engine::Color color = image->GetColor();
    color.a = _baseAlpha * _opacity;
    image->SetColor(color);
  }
}
