#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LogSink.h"

namespace engine {

// Keeps every line; tests read them back. Installs itself for its lifetime and lowers
// the minimum level to info, restoring both afterwards.
class CapturingLogSink final : public LogSink {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  CapturingLogSink();
  ~CapturingLogSink() override;
  CapturingLogSink(const CapturingLogSink&) = delete;
  CapturingLogSink& operator=(const CapturingLogSink&) = delete;

  void Write(LogLevel level, std::string_view text) override;
  const std::vector<Line>& Lines() const { return lines_; }
  std::vector<std::string> Texts(LogLevel level) const;
  int Count(std::string_view text) const;
  bool Contains(std::string_view text) const { return Count(text) > 0; }
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  LogSink* previousSink_;
  LogLevel previousLevel_;
};

}  // namespace engine
