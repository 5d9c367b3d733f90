#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One call the game made to an outside service.
struct ServiceEvent {
  std::string service;  // "analytics", "social"
  std::string call;     // "Init", "SetCustomUserId", ...
  std::string detail;   // the argument or answer, if any
  // "service: call detail", as it appears in the log.
  std::string Text() const;
};

// Where the recording services write down the calls they receive: the log at info
// level, a list that tests read back, and (once a file is set) one JSON object per
// line appended to that file. Nothing leaves the machine.
class ServiceEventLog {
 public:
  void Record(std::string_view service, std::string_view call, std::string_view detail = {});

  const std::vector<ServiceEvent>& Events() const { return events_; }
  std::vector<std::string> Texts() const;
  void Clear() { events_.clear(); }

  // Appends every later event to path. A file that cannot be written is warned about
  // once; the events still reach the log and the list.
  void SetFile(std::string path);
  const std::string& File() const { return path_; }

 private:
  void Append(const ServiceEvent& event);

  std::vector<ServiceEvent> events_;
  std::string path_;
  bool fileFailed_ = false;
};

}  // namespace engine
