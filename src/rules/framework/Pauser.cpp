#include "rules/framework/Pauser.h"

namespace Tools {

std::int32_t Pauser::_id = 0;

Pauser& Pauser::Delay(int milliseconds) {
  _lastRoutineId = NextId();
  StartRoutine(WaitRoutine(milliseconds, _lastRoutineId));
  return *this;
}

Pauser& Pauser::ContinueWith(Action callback) {
  if (!_delayedActions) _delayedActions.emplace();
  (*_delayedActions)[_lastRoutineId] = std::move(callback);
  return *this;
}

std::size_t Pauser::PendingCount() const {
  if (!_delayedActions) return 0;
  std::size_t n = 0;
  for (const auto& [id, action] : *_delayedActions)
    if (action.IsSet()) ++n;
  return n;
}

engine::FrameRoutine Pauser::WaitRoutine(int milliseconds, std::int32_t id) {
  const float seconds = static_cast<float>(milliseconds) / 1000.0f;
  co_await engine::WaitSeconds{seconds};
  if (_delayedActions) {
    auto found = _delayedActions->find(id);
    if (found != _delayedActions->end()) {
      // A fired binding leaves the map, so a long run does not pile up empty entries.
      // It leaves before the call: the callback may schedule again and grow the map.
      Action action = std::move(found->second);
      _delayedActions->erase(found);
      action(*this);
    }
  }
}

}  // namespace Tools
