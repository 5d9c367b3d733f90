#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The ids of what moved since the watcher last looked (Transform::WatchMoves), each
// once however often it moved: a transform that moves and is read several times a
// frame, or for thousands of frames nobody draws, is one entry, so the list never
// holds more than the ids in use and going through it costs what moved, not how often.
class MoveReports {
 public:
  void Report(std::uint32_t id) {
    if (id >= listed_.size()) listed_.resize(id + 1, 0);
    if (listed_[id] != 0) return;
    listed_[id] = 1;
    ids_.push_back(id);
  }
  // In the order each was first reported since the last Clear.
  const std::vector<std::uint32_t>& Ids() const { return ids_; }
  std::size_t Size() const { return ids_.size(); }
  void Clear() {
    for (const std::uint32_t id : ids_) listed_[id] = 0;
    ids_.clear();
  }

 private:
  std::vector<std::uint32_t> ids_;
  std::vector<std::uint8_t> listed_;  // by id: 1 while in ids_
};

}  // namespace engine
