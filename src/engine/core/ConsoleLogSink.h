#pragma once

#include <string_view>

#include "engine/core/LogSink.h"

namespace engine {

// Writes to stderr as "[level] text".
class ConsoleLogSink final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view text) override;
  static ConsoleLogSink& Shared();
};

}  // namespace engine
