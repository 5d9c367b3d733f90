/*
 * Shows the level number and the progress bar while the field's state is go or finishCrossed and
 * no end screen is up. Update looks up the level, its field and the UI anew each frame, so a
 * missing field during a level change simply hides the panel.
 */
#include "rules/level/RunHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/ComponentFields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "rules/field/Field.h"
#include "rules/level/Level.h"
#include "rules/level/UI.h"

void RunHud::DescribeFields(engine::ComponentFields<RunHud>& fields) {
  fields.Field("_panel", &RunHud::_panel).Required();
  fields.Field("_levelText", &RunHud::_levelText).Required();
  fields.Field("_progressFill", &RunHud::_progressFill).Required();
}

float RunHud::WayToFinish(float distanceZ, float blockLength, std::int32_t length) {
  // The run ends when the machine's row reaches the second-last row.
  const float finish = blockLength * static_cast<float>(length - 2);
  // A road of two rows or fewer has no way to go and counts as finished, which also keeps zero out
  // of the division. With 12 rows of length 2 the finish is at 20, so z = 5 gives 0.25.
  if (!(finish > 0.0f) || !std::isfinite(distanceZ)) return 1.0f;
  return std::clamp(distanceZ / finish, 0.0f, 1.0f);
}

void RunHud::Update() {
  const Level* level = Level::Instance();
  const Field* field = level != nullptr ? level->Field() : nullptr;
  const Script::UI* ui = Script::UI::Instance();
  const bool running =
      field != nullptr && (field->State() == Field::MyState::go || field->State() == Field::MyState::finishCrossed);
  const bool shown = running && (ui == nullptr || !ui->ShowsEndScreen());
  engine::SceneObject* panel = _panel.Get();
  if (panel != nullptr && panel->ActiveSelf() != shown) panel->SetActive(shown);
  if (!shown) return;

  // Here level and field are not null, since shown needs both. _shownLevel starts at -1, so the
  // first pass writes the text.
  if (engine::Text* text = _levelText.Get(); text != nullptr && level->CurrentLevel() != _shownLevel) {
    _shownLevel = level->CurrentLevel();
    text->SetText("Level " + std::to_string(_shownLevel + 1));
  }
  if (engine::RectTransform* fill = _progressFill.Get()) {
    const float way = WayToFinish(field->CurrentPosition().z, field->BlockSize().Size().z, field->Length);
    fill->SetAnchorMax({way, fill->AnchorMax().y});
  }
}
