#pragma once

#include <functional>
#include <vector>

namespace Tools {

// Every Singleton<T> keeps a static record that outlives any one scene. The test
// harness empties them all between tests; the game itself never does.
class SingletonRecords {
 public:
  static void Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }
  static void ResetAllForTests() {
    for (const auto& reset : Resets()) reset();
  }

 private:
  static std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
  }
};

}  // namespace Tools
