#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>

namespace engine {

// Squeezes the emptied slots (nullptr) out of a list in order, a bounded number of
// slots a call, so a long level's scene is squeezed over a few frames instead of in
// one: each live item moved further down is told its new place, which costs a visit of
// the item itself (a cache miss a move), the items before the first empty slot stay
// where they are. Between calls the list reads as before, with more empty slots:
// those between the squeezed part and the rest. Items may be appended at the end or
// emptied anywhere in the meantime.
class SlotSqueeze {
 public:
  bool Running() const { return running_; }
  void Start() {
    running_ = true;
    read_ = write_ = 0;
  }
  // Goes on with the squeeze: at most `moves` items moved and `visits` slots looked at.
  // `empty` is the count of emptied slots, lowered for each one dropped; place(item,
  // index) tells an item its new index. Returns true once the squeeze is done.
  template <class List, class Place>
  bool Step(List& list, std::size_t& empty, std::size_t moves, std::size_t visits, Place&& place) {
    if (!running_) return true;
    const std::size_t end = std::min(list.size(), read_ + visits);
    for (; read_ < end && moves > 0; ++read_) {
      auto& item = list[read_];
      if (item == nullptr) {
        --empty;
        continue;
      }
      if (read_ != write_) {
        place(*item, write_);
        list[write_] = std::exchange(item, nullptr);
        --moves;
      }
      ++write_;
    }
    if (read_ < list.size()) return false;
    list.resize(write_);
    running_ = false;
    return true;
  }

 private:
  bool running_ = false;
  std::size_t read_ = 0;   // the next slot looked at
  std::size_t write_ = 0;  // where the next live item goes
};

}  // namespace engine
