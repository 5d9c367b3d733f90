#pragma once

#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/LogLevel.h"
#include "engine/core/LogSink.h"

namespace engine {

// The game's one log. Lines below the minimum level are dropped before anything is
// formatted: the run writes an info line every frame, so Info(lambda) only builds its
// text when info is shown.
class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  template <class MakeText>
  requires std::is_invocable_v<MakeText>
  static void Info(MakeText&& make) {
    if (IsEnabled(LogLevel::Info)) Write(LogLevel::Info, std::forward<MakeText>(make)());
  }

  static void Write(LogLevel level, std::string_view text);
  static bool IsEnabled(LogLevel level) { return level >= minLevel_ && sink_ != nullptr; }

  static void SetMinLevel(LogLevel level) { minLevel_ = level; }
  static LogLevel MinLevel() { return minLevel_; }
  // The sink is not owned; nullptr restores the console sink.
  static void SetSink(LogSink* sink);
  static LogSink* Sink() { return sink_; }

 private:
  static LogLevel minLevel_;
  static LogSink* sink_;
};

}  // namespace engine
