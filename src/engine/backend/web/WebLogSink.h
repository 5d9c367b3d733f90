#pragma once

#include "engine/core/Log.h"

namespace engine {

// The log in the browser's console, each level to its own console method (info to
// console.log, warnings to console.warn, errors to console.error), as "[level] text".
// stderr would turn every info line into a console warning.
class WebLogSink final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view text) override;
};

}  // namespace engine
