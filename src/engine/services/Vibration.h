#pragma once

#include <vector>

namespace engine {

// The device's vibration motor. A device without one ignores the calls.
class Vibration {
 public:
  virtual ~Vibration() = default;
  virtual void Vibrate(int milliseconds) = 0;
};

// Keeps every call: the headless default, so tests and the bot can count them.
class RecordingVibration final : public Vibration {
 public:
  void Vibrate(int milliseconds) override { calls_.push_back(milliseconds); }
  const std::vector<int>& Calls() const { return calls_; }
  int Count(int milliseconds) const {
    int n = 0;
    for (int c : calls_) n += c == milliseconds ? 1 : 0;
    return n;
  }
  void Clear() { calls_.clear(); }

 private:
  std::vector<int> calls_;
};

}  // namespace engine
