/*
 * Record sends each event to the log, then to the file if one is set and has not failed, and last
 * to the in-memory list. A file failure therefore never loses an event from the list.
 */
#include "engine/services/ServiceEventLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

// UTC wall-clock time, e.g. "2026-01-31T12:00:00Z".
std::string UtcTimestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

std::string ServiceEvent::Text() const {
  std::string text = service + ": " + call;
  if (!detail.empty()) text += " " + detail;
  return text;
}

void ServiceEventLog::Record(std::string_view service, std::string_view call, std::string_view detail) {
  ServiceEvent event{std::string(service), std::string(call), std::string(detail)};
  Log::Info([&] { return event.Text(); });
  if (!path_.empty() && !fileFailed_) Append(event);
  // Moved last, since the log line and the file append above still read the event.
  events_.push_back(std::move(event));
}

std::vector<std::string> ServiceEventLog::Texts() const {
  std::vector<std::string> texts;
  for (const ServiceEvent& event : events_) texts.push_back(event.Text());
  return texts;
}

void ServiceEventLog::SetFile(std::string path) {
  path_ = std::move(path);
  // A new path gets a fresh try, even after an earlier file failed.
  fileFailed_ = false;
}

void ServiceEventLog::Append(const ServiceEvent& event) {
  nlohmann::json line = {{"time", UtcTimestamp()}, {"service", event.service}, {"call", event.call}};
  if (!event.detail.empty()) line["detail"] = event.detail;
  // Invalid UTF-8 is replaced, where the default handler would throw; the indent of -1 keeps the
  // object on one line.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  // Opened per event: there are only a few per run, and no handle stays open.
  std::FILE* file = std::fopen(path_.c_str(), "a");
  bool ok = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Buffered text may be written only at closing, so a failed close counts as a failed write.
  if (file != nullptr && std::fclose(file) != 0) ok = false;
  if (!ok) {
    // Stops further appends until SetFile is called again, which also keeps the warning to one.
    fileFailed_ = true;
    Log::Warning("services: cannot write the events file " + path_ + "; service calls go to the log only");
  }
}

}  // namespace engine
