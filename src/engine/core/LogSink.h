#pragma once

#include <string_view>

#include "engine/core/LogLevel.h"

namespace engine {

// Where the log's lines go: the console, or a test's capture.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view text) = 0;
};

}  // namespace engine
