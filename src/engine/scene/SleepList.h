#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A member's place in a SleepList: the order it was added in, and whether it is
// listed, asleep or neither. The member owns it; the list reads and writes it.
struct SleepSlot {
  enum class State : std::uint8_t { none, listed, sleeping };
  std::uint64_t order = 0;
  State state = State::none;
};

// Members a system calls every frame, in the order they were added. A member whose call
// would do nothing until something calls it again (a landed blob, a pulse that has
// ended, a particle effect with nothing alive, an animator with nothing to play) sleeps:
// it is taken off until it is woken, and put back at its own place in the order. A long
// level ends with thousands of such members, and visiting each every frame was most of
// the walk.
//
// Sleeping and waking during a walk keep the order exact: a member woken by one that runs
// before it runs in the same walk, one woken by a later one waits for the next walk, as
// if it had been visited and had done nothing. Members added during a walk are not
// visited by it.
template <class T>
class SleepList {
 public:
  void Add(T& member, SleepSlot& slot) {
    slot.order = nextOrder_++;
    slot.state = SleepSlot::State::listed;
    entries_.push_back({slot.order, &member});
  }
  // The member is being deleted: its place is emptied now, squeezed out later.
  void Remove(T& member, SleepSlot& slot) {
    const SleepSlot::State state = slot.state;
    slot.state = SleepSlot::State::none;
    if (state != SleepSlot::State::listed) return;
    auto at = Place(slot.order);
    if (at == entries_.end() || at->member != &member) return;
    at->member = nullptr;
    ++removed_;
  }
  void Sleep(T& member, SleepSlot& slot) {
    if (slot.state != SleepSlot::State::listed) return;
    auto at = Place(slot.order);
    if (at == entries_.end() || at->member != &member) return;
    slot.state = SleepSlot::State::sleeping;
    const auto index = static_cast<std::size_t>(at - entries_.begin());
    entries_.erase(at);
    if (walking_ && index < next_) --next_;
  }
  void Wake(T& member, SleepSlot& slot) {
    if (slot.state != SleepSlot::State::sleeping) return;
    slot.state = SleepSlot::State::listed;
    auto at = Place(slot.order);
    const auto index = static_cast<std::size_t>(at - entries_.begin());
    entries_.insert(at, {slot.order, &member});
    if (walking_ && index < next_) ++next_;
  }

  // Calls fn(member) for every listed member in order, those woken during the walk
  // included when their place is still ahead.
  template <class Fn>
  void Walk(Fn&& fn) {
    if (walking_) return;  // not from inside itself
    walking_ = true;
    const std::uint64_t newest = nextOrder_;
    for (next_ = 0; next_ < entries_.size();) {
      const Entry entry = entries_[next_++];
      if (entry.member != nullptr && entry.order < newest) fn(*entry.member);
    }
    walking_ = false;
    SqueezeIfSparse();
  }

  // Listed members, for tests and counters.
  std::size_t AwakeCount() const { return entries_.size() - removed_; }

 private:
  struct Entry {
    std::uint64_t order;
    T* member;  // nullptr once deleted
  };
  typename std::vector<Entry>::iterator Place(std::uint64_t order) {
    return std::lower_bound(entries_.begin(), entries_.end(), order,
                            [](const Entry& entry, std::uint64_t o) { return entry.order < o; });
  }
  // Drops the emptied places once they are as many as the rest.
  void SqueezeIfSparse() {
    if (removed_ * 2 <= entries_.size()) return;
    std::erase_if(entries_, [](const Entry& entry) { return entry.member == nullptr; });
    removed_ = 0;
  }

  std::vector<Entry> entries_;  // sorted by order
  std::uint64_t nextOrder_ = 0;
  std::size_t removed_ = 0;  // emptied entries
  std::size_t next_ = 0;     // during a walk: the entry visited next
  bool walking_ = false;
};

}  // namespace engine
