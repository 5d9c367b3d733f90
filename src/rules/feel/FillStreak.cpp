#include "rules/feel/FillStreak.h"

#include "engine/content/ComponentFields.h"
#include "engine/scene/SceneObject.h"
#include "rules/field/Field.h"
#include "rules/field/RoadRow.h"
#include "rules/level/Level.h"
#include "rules/machine/Blob.h"
#include "rules/machine/Machine.h"

namespace {
// The dropper reaches up to three rows behind the machine's own row (the stick pulled
// all the way back): a hole further behind can no longer be filled.
constexpr std::int32_t kRowsOutOfReach = 4;

// A hole's cell holds nothing until the dropper reaches it, then the top piece of its
// stack; a road block is no hole.
bool LeftUnfilled(const ::Field& field, const engine::SceneObject* cell) {
  if (cell == nullptr) return true;
  const Blob* top = cell->GetComponent<Blob>();
  return top != nullptr && top->level < field.HoleCompleteLevel();
}
}  // namespace

void FillStreak::DescribeFields(engine::ComponentFields<FillStreak>&) {}

FillStreak* FillStreak::OfCurrentLevel() {
  const Level* level = Level::Instance();
  ::Field* field = level != nullptr ? level->Field() : nullptr;
  return field != nullptr ? field->Object().GetComponent<FillStreak>() : nullptr;
}

int FillStreak::HoleFilled() {
  const ::Field* field = Object().GetComponent<::Field>();
  const Machine* machine = field != nullptr ? field->GetMachine() : nullptr;
  if (machine != nullptr) CheckRowsBefore(static_cast<std::int32_t>(machine->Position().y));
  return ++_streak;
}

void FillStreak::Update() {
  const ::Field* field = Object().GetComponent<::Field>();
  const Machine* machine = field != nullptr ? field->GetMachine() : nullptr;
  if (machine == nullptr) return;
  CheckRowsBefore(RoadRow::At(machine->Distance().z, field->BlockSize().Size().z) - kRowsOutOfReach);
}

void FillStreak::CheckRowsBefore(std::int32_t end) {
  const ::Field* field = Object().GetComponent<::Field>();
  if (field == nullptr) return;
  const int half = field->RowSize() / 2;
  for (; _checkedRow < end && _checkedRow < field->Length; ++_checkedRow) {
    for (int column = -half; column <= half; ++column) {
      const auto cell = field->Road().find(engine::Vec2(static_cast<float>(column), static_cast<float>(_checkedRow)));
      if (cell != field->Road().end() && LeftUnfilled(*field, cell->second.Get())) {
        ++_misses;
        _streak = 0;
      }
    }
  }
}
