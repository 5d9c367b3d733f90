#pragma once

#include <string>

#include "engine/services/UuidGenerator.h"

namespace engine {

// Stands in until a backend installs a real generator. It hands out the nil UUID
// and warns each time, because every install would then share one id.
class NullUuidGenerator final : public UuidGenerator {
 public:
  static constexpr const char* kNilUuid = "00000000-0000-0000-0000-000000000000";
  std::string NewUuid() override;
};

}  // namespace engine
