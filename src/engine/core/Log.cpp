/*
 * Holds the log's level and sink, and forwards only lines that pass the level.
 */
#include "engine/core/Log.h"

#include "engine/core/ConsoleLogSink.h"

namespace engine {

#ifdef NDEBUG
LogLevel Log::minLevel_ = LogLevel::Warning;
#else
LogLevel Log::minLevel_ = LogLevel::Info;
#endif
// Shared() builds its sink on first call, so static initialization order across files does not
// matter.
LogSink* Log::sink_ = &ConsoleLogSink::Shared();

void Log::Write(LogLevel level, std::string_view text) {
  if (IsEnabled(level)) sink_->Write(level, text);
}

void Log::SetSink(LogSink* sink) { sink_ = sink != nullptr ? sink : &ConsoleLogSink::Shared(); }

}  // namespace engine
