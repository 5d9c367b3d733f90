#pragma once

#include <string>

#include "engine/services/UuidGenerator.h"

namespace engine {

// Version 4 UUIDs from libuuid, which draws on the operating system's random source.
class LibuuidGenerator final : public UuidGenerator {
 public:
  std::string NewUuid() override;
};

}  // namespace engine
