#include "engine/content/JsonText.h"

#include <set>
#include <vector>

namespace engine {

namespace {

// Line and column (both from 1) of the character at byte offset `byte` (from 1, as
// the parser reports it).
std::string Where(std::string_view text, std::size_t byte) {
  std::size_t line = 1;
  std::size_t column = 1;
  const std::size_t end = byte == 0 ? 0 : std::min(byte - 1, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's own explanation without its "[json.exception...] parse error at ..." lead.
std::string Explanation(const std::string& what) {
  const std::size_t lead = what.find(": ");
  return lead == std::string::npos ? what : what.substr(lead + 2);
}

}  // namespace

std::optional<Json> ParseJsonText(std::string_view text, std::string& error) {
  std::vector<std::set<std::string>> keysPerObject;
  std::string duplicate;
  auto watchKeys = [&](int /*depth*/, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        keysPerObject.emplace_back();
        break;
      case Json::parse_event_t::object_end:
        if (!keysPerObject.empty()) keysPerObject.pop_back();
        break;
      case Json::parse_event_t::key:
        if (!keysPerObject.empty() && !keysPerObject.back().insert(parsed.get<std::string>()).second &&
            duplicate.empty())
          duplicate = parsed.get<std::string>();
        break;
      default:
        break;
    }
    return true;
  };
  try {
    Json json = Json::parse(text.begin(), text.end(), watchKeys);
    if (!duplicate.empty()) {
      error = "malformed JSON: key \"" + duplicate + "\" appears twice in one object";
      return std::nullopt;
    }
    return json;
  } catch (const Json::parse_error& e) {
    error = "malformed JSON at " + Where(text, e.byte) + ": " + Explanation(e.what());
  } catch (const Json::exception& e) {
    error = std::string("malformed JSON: ") + e.what();
  }
  return std::nullopt;
}

}  // namespace engine
