#pragma once

#include <cstdint>

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine

// The run's streak of holes filled without a miss, for the sound of each completed
// hole, which climbs a scale along the streak (GameFeel::HoleCompleted). A hole the
// machine has left behind unfilled, out of the dropper's reach, is a miss: the streak
// starts again. It sits on the field, so every level starts with none. It only reads
// the road.
class FillStreak final : public engine::Behaviour {
 public:
  // A hole was completed (the one under the dropper): the streak grows, and its new
  // length is returned (1 for the first of a streak). A hole left unfilled in a row
  // before it was skipped: a miss, and the streak starts again with this hole.
  int HoleFilled();
  int Streak() const { return _streak; }
  int Misses() const { return _misses; }

  void Update() override;

  // The streak of the level being played, or nullptr between levels.
  static FillStreak* OfCurrentLevel();

  static void DescribeFields(engine::ComponentFields<FillStreak>& fields);

 private:
  // Checks the rows from _checkedRow up to (not including) `end` for holes left unfilled.
  void CheckRowsBefore(std::int32_t end);

  int _streak = 0;
  int _misses = 0;
  // Rows below this one have been checked for holes left unfilled.
  std::int32_t _checkedRow = 0;
};
