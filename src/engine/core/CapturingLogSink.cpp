/*
 * Captures log lines by replacing the log's sink while the object lives, then puts the saved sink
 * and level back, so nested captures must be destroyed in reverse order.
 */
#include "engine/core/CapturingLogSink.h"

#include "engine/core/Log.h"

namespace engine {

CapturingLogSink::CapturingLogSink() : previousSink_(Log::Sink()), previousLevel_(Log::MinLevel()) {
  Log::SetMinLevel(LogLevel::Info);
  Log::SetSink(this);
}

CapturingLogSink::~CapturingLogSink() {
  Log::SetSink(previousSink_);
  Log::SetMinLevel(previousLevel_);
}

void CapturingLogSink::Write(LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); }

std::vector<std::string> CapturingLogSink::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const Line& line : lines_)
    if (line.level == level) out.push_back(line.text);
  return out;
}

// Matches the whole line at any level: "ab" does not count towards "a".
int CapturingLogSink::Count(std::string_view text) const {
  int n = 0;
  for (const Line& line : lines_)
    if (line.text == text) ++n;
  return n;
}

}  // namespace engine
