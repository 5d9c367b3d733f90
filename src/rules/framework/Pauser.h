#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "engine/core/Callback.h"
#include "engine/scene/FrameRoutine.h"
#include "rules/framework/Singleton.h"

namespace Tools {

// Runs a callback after a delay in milliseconds: Delay(ms).ContinueWith(callback).
// Each delay is waited out by a routine on the Pauser's own object, so it does not
// depend on the life of whoever asked. A callback bound to an object that has died by
// the time it is due is skipped (Callback never runs on a dead target).
class Pauser final : public Singleton<Pauser> {
 public:
  static constexpr std::string_view kQualifiedName = "Tools.Pauser";
  using Action = engine::Callback<Pauser&>;

  // Draws a new id and starts its wait; nothing runs before the next frame.
  Pauser& Delay(int milliseconds);
  // Binds callback to the latest Delay's id, replacing any earlier binding.
  Pauser& ContinueWith(Action callback);

  std::int32_t LastRoutineId() const { return _lastRoutineId; }
  std::size_t PendingCount() const;

  // Test harness only: ids start again from 1.
  static void ResetIdsForTests() { _id = 0; }

 private:
  static std::int32_t NextId() { return ++_id; }
  engine::FrameRoutine WaitRoutine(int milliseconds, std::int32_t id);

  std::optional<std::unordered_map<std::int32_t, Action>> _delayedActions;
  std::int32_t _lastRoutineId = 0;
  static std::int32_t _id;
};

}  // namespace Tools
