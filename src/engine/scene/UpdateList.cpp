/*
 * Keeps entries_ sorted by an order number that Add hands out in rising steps, so appending needs
 * no search and the other calls find a place by binary search. The behaviour's own updateState_
 * decides whether a call applies, which makes a repeated Sleep or Wake harmless. Remove only
 * empties an entry, so no index shifts under a running walk.
 */
#include "engine/scene/UpdateList.h"

#include <algorithm>

#include "engine/scene/Behaviour.h"

namespace engine {

std::vector<UpdateList::Entry>::iterator UpdateList::Place(std::uint64_t order) {
  return std::lower_bound(entries_.begin(), entries_.end(), order,
                          [](const Entry& entry, std::uint64_t o) { return entry.order < o; });
}

void UpdateList::Add(Behaviour& behaviour) {
  behaviour.updateOrder_ = nextOrder_++;
  behaviour.updateState_ = Behaviour::UpdateState::listed;
  entries_.push_back({behaviour.updateOrder_, &behaviour});
}

void UpdateList::Remove(Behaviour& behaviour) {
  const Behaviour::UpdateState state = behaviour.updateState_;
  behaviour.updateState_ = Behaviour::UpdateState::none;
  // A sleeping behaviour has no entry; clearing its state is enough to make a later Wake do
  // nothing.
  if (state != Behaviour::UpdateState::listed) return;
  auto at = Place(behaviour.updateOrder_);
  if (at == entries_.end() || at->behaviour != &behaviour) return;
  at->behaviour = nullptr;
  ++removed_;
}

void UpdateList::Sleep(Behaviour& behaviour) {
  if (behaviour.updateState_ != Behaviour::UpdateState::listed) return;
  auto at = Place(behaviour.updateOrder_);
  if (at == entries_.end() || at->behaviour != &behaviour) return;
  behaviour.updateState_ = Behaviour::UpdateState::sleeping;
  const auto index = static_cast<std::size_t>(at - entries_.begin());
  entries_.erase(at);
  // If entry 2 puts itself to sleep, next_ drops from 3 to 2, where the old entry 3 now stands;
  // otherwise that one would be skipped.
  if (walking_ && index < next_) --next_;
}

void UpdateList::Wake(Behaviour& behaviour) {
  if (behaviour.updateState_ != Behaviour::UpdateState::sleeping) return;
  behaviour.updateState_ = Behaviour::UpdateState::listed;
  auto at = Place(behaviour.updateOrder_);
  const auto index = static_cast<std::size_t>(at - entries_.begin());
  entries_.insert(at, {behaviour.updateOrder_, &behaviour});
  // An insertion before next_ pushes the running entry along, so without this step it would be
  // called twice. One landing exactly at next_ is visited in this walk.
  if (walking_ && index < next_) ++next_;
}

void UpdateList::SqueezeIfSparse() {
  // With 10 entries, 5 emptied ones stay and 6 are dropped.
  if (walking_ || removed_ * 2 <= entries_.size()) return;
  std::erase_if(entries_, [](const Entry& entry) { return entry.behaviour == nullptr; });
  removed_ = 0;
}

}  // namespace engine
