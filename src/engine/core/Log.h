#pragma once

#include <string>
#include <type_traits>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

const char* LogLevelName(LogLevel level);

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view text) = 0;
};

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

// Writes to stderr as "[level] text".
class ConsoleLogSink final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view text) override;
  static ConsoleLogSink& Shared();
};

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
