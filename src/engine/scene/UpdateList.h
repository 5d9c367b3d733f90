#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

// The behaviours the frame's update walk calls, in the order they were added: only those
// whose class has an Update of its own, and of those only the ones awake. A behaviour
// whose Update would do nothing until something calls it again (a landed blob, a pulse
// that has ended, a particle effect with nothing alive) sleeps: it is taken off until it
// is woken, and put back at its own place in the order. A long level ends with
// thousands of such behaviours, and visiting each every frame was most of the walk.
//
// Sleeping and waking during the walk keep the order exact: a behaviour woken by one
// that runs before it runs in the same walk, one woken by a later one waits for the
// next frame, as if it had been visited and had done nothing.
class UpdateList {
 public:
  void Add(Behaviour& behaviour);
  // The behaviour is being deleted: its place is emptied now, squeezed out later.
  void Remove(Behaviour& behaviour);
  void Sleep(Behaviour& behaviour);
  void Wake(Behaviour& behaviour);

  // Calls fn(behaviour) for every listed behaviour in order, the ones added or woken
  // during the walk included when their place is still ahead.
  template <class Fn>
  void Walk(Fn&& fn) {
    walking_ = true;
    for (next_ = 0; next_ < entries_.size();) {
      Behaviour* behaviour = entries_[next_++].behaviour;
      if (behaviour != nullptr) fn(*behaviour);
    }
    walking_ = false;
  }

  // Drops the emptied places once they are as many as the rest (not during a walk).
  void SqueezeIfSparse();
  // Listed behaviours, for tests and counters.
  std::size_t AwakeCount() const { return entries_.size() - removed_; }

 private:
  struct Entry {
    std::uint64_t order;
    Behaviour* behaviour;  // nullptr once deleted
  };
  std::vector<Entry>::iterator Place(std::uint64_t order);

  std::vector<Entry> entries_;  // sorted by order
  std::uint64_t nextOrder_ = 0;
  std::size_t removed_ = 0;  // emptied entries
  std::size_t next_ = 0;     // during a walk: the entry visited next
  bool walking_ = false;
};

}  // namespace engine
