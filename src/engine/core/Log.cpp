#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

#ifdef NDEBUG
LogLevel Log::minLevel_ = LogLevel::Warning;
#else
LogLevel Log::minLevel_ = LogLevel::Info;
#endif
LogSink* Log::sink_ = &ConsoleLogSink::Shared();

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  if (IsEnabled(level)) sink_->Write(level, text);
}

void Log::SetSink(LogSink* sink) { sink_ = sink != nullptr ? sink : &ConsoleLogSink::Shared(); }

void ConsoleLogSink::Write(LogLevel level, std::string_view text) {
  std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
}

ConsoleLogSink& ConsoleLogSink::Shared() {
  static ConsoleLogSink sink;
  return sink;
}

CapturingLogSink::CapturingLogSink() : previousSink_(Log::Sink()), previousLevel_(Log::MinLevel()) {
  Log::SetMinLevel(LogLevel::Info);
  Log::SetSink(this);
}

CapturingLogSink::~CapturingLogSink() {
  Log::SetSink(previousSink_);
  Log::SetMinLevel(previousLevel_);
}

void CapturingLogSink::Write(LogLevel level, std::string_view text) {
  lines_.push_back({level, std::string(text)});
}

std::vector<std::string> CapturingLogSink::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const Line& line : lines_)
    if (line.level == level) out.push_back(line.text);
  return out;
}

int CapturingLogSink::Count(std::string_view text) const {
  int n = 0;
  for (const Line& line : lines_)
    if (line.text == text) ++n;
  return n;
}

}  // namespace engine
