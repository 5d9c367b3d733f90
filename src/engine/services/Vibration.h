#pragma once

#include <map>

namespace engine {

// The device's vibration motor. A device without one ignores the calls.
class Vibration {
 public:
  virtual ~Vibration() = default;
  virtual void Vibrate(int milliseconds) = 0;
};

// Counts every call by its duration: the headless default, so tests and the bot can
// count them. Counts, not a list, so a long run stays small.
class RecordingVibration final : public Vibration {
 public:
  void Vibrate(int milliseconds) override {
    ++counts_[milliseconds];
    ++total_;
  }
  int Count(int milliseconds) const {
    auto found = counts_.find(milliseconds);
    return found == counts_.end() ? 0 : found->second;
  }
  int Total() const { return total_; }
  void Clear() {
    counts_.clear();
    total_ = 0;
  }

 private:
  std::map<int, int> counts_;
  int total_ = 0;
};

}  // namespace engine
