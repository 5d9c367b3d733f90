#pragma once

#include <string_view>

namespace engine {

// The analytics service. Whatever it does with the calls is its own affair; the game
// only fixes their order (the user id first, then initialisation).
class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  virtual void SetCustomUserId(std::string_view userId) = 0;
  virtual void Init() = 0;
};

}  // namespace engine
