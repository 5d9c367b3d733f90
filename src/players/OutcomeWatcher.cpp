/*
 * Turns the state of the level's current field into one result per field, and that result into a
 * JSON object. AfterFrame compares the field with the one it saw last: a different field restarts
 * the frame count and allows a new report. It has to run after every frame, because the frame on
 * which it first meets a field is taken as the frame the field was built.
 */
#include "players/OutcomeWatcher.h"

#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "rules/field/Field.h"
#include "rules/level/Level.h"

namespace game {

std::string Outcome::ToJson() const {
  char progressText[32];
  // NaN (a level without holes) is not JSON: it is written as null.
  if (std::isfinite(progress)) {
    std::snprintf(progressText, sizeof progressText, "%.2f", progress);
  } else {
    std::snprintf(progressText, sizeof progressText, "null");
  }
  return "{\"level\":" + std::to_string(level) + ",\"outcome\":\"" + (won ? "won" : "lost") +
         "\",\"progress\":" + progressText + ",\"holesFilled\":" + std::to_string(holesFilled) +
         ",\"holesTotal\":" + std::to_string(holesTotal) + ",\"eaten\":" + std::to_string(eaten) +
         ",\"frames\":" + std::to_string(frames) + "}";
}

std::optional<Outcome> OutcomeWatcher::AfterFrame() {
  Level* level = Level::Instance();
  Field* field = level != nullptr ? level->Field() : nullptr;
  const std::uint64_t frame = engine::Engine::Current().Clock().Frame();
  if (field != field_.Get()) {
    field_ = field;
    builtAtFrame_ = frame;
    reported_ = false;
  }
  // A field can stay in finishCrossed for many frames; reported_ keeps it from being reported
  // again until the field changes.
  if (field == nullptr || reported_ || field->State() != Field::MyState::finishCrossed) return std::nullopt;
  reported_ = true;
  Outcome outcome;
  outcome.level = level->CurrentLevel() + 1;
  outcome.progress = field->Progress();
  // Exactly 0.5 is a loss, and so is NaN, since every comparison with NaN is false.
  outcome.won = outcome.progress > 0.5f;
  outcome.holesFilled = field->HolesFilled();
  outcome.holesTotal = field->HolesTotal();
  // Total weight over the weight of one piece gives the count: 7.5 / 2.5 = 3. Rounding keeps a
  // quotient such as 2.9999 from being cut to 2.
  outcome.eaten =
      field->ExtraCalories() > 0.0f ? static_cast<int>(std::lround(field->ExtraWeight() / field->ExtraCalories())) : 0;
  outcome.frames = frame - builtAtFrame_;
  return outcome;
}

}  // namespace game
