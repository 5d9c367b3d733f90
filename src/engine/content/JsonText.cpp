#include "engine/content/JsonText.h"

#include <type_traits>
#include <unordered_set>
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

// nlohmann's document builder with a check for keys given twice in one object. (Its
// callback parser would do, but rescans a whole array after each object in it: many
// siblings would parse in quadratic time.) A syntax error stops the parse and is kept
// here, not thrown: the web build has no exceptions, and code that can throw pays for
// its landing pads on every call there.
class KeyCheckingParser {
 public:
  KeyCheckingParser(Json& result, std::string_view text) : dom_(result, false), text_(text) {}
  const std::string& Duplicate() const { return duplicate_; }
  // What stopped the parse, as the reader is told it ("" when it went to the end).
  const std::string& Error() const { return error_; }

  bool null() { return dom_.null(); }
  bool boolean(bool value) { return dom_.boolean(value); }
  bool number_integer(Json::number_integer_t value) { return dom_.number_integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return dom_.number_unsigned(value); }
  bool number_float(Json::number_float_t value, const Json::string_t& text) { return dom_.number_float(value, text); }
  bool string(Json::string_t& value) { return dom_.string(value); }
  bool binary(Json::binary_t& value) { return dom_.binary(value); }
  bool start_object(std::size_t size) {
    keysPerObject_.emplace_back();
    return dom_.start_object(size);
  }
  bool key(Json::string_t& name) {
    if (!keysPerObject_.back().insert(name).second && duplicate_.empty()) duplicate_ = name;
    return dom_.key(name);
  }
  bool end_object() {
    keysPerObject_.pop_back();
    return dom_.end_object();
  }
  bool start_array(std::size_t size) { return dom_.start_array(size); }
  bool end_array() { return dom_.end_array(); }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& e) {
    if constexpr (std::is_same_v<Exception, Json::parse_error>)
      error_ = "malformed JSON at " + Where(text_, e.byte) + ": " + Explanation(e.what());
    else
      error_ = std::string("malformed JSON: ") + e.what();  // a number out of range
    return false;                                           // stops the parse
  }

 private:
  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::vector<std::unordered_set<std::string>> keysPerObject_;
  std::string duplicate_;
  std::string_view text_;
  std::string error_;
};

}  // namespace

std::string JsonShapeProblem(std::string_view text, int maxDepth, std::size_t& at) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    at = i;
    if (c == '\0') return "a NUL byte (the file must be text)";
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return "arrays and objects nested deeper than " + std::to_string(maxDepth);
    } else if (c == ']' || c == '}') {
      // Unbalanced closers are the parser's to report.
      if (depth > 0) --depth;
    }
  }
  return {};
}

std::string CompactJsonText(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      continue;
    } else if (c == '"') {
      inString = true;
    }
    compact.push_back(c);
  }
  return compact;
}

std::optional<Json> ParseJsonText(std::string_view text, std::string& error, int maxDepth) {
  std::size_t at = 0;
  if (std::string shape = JsonShapeProblem(text, maxDepth, at); !shape.empty()) {
    error = "malformed JSON at " + Where(text, at + 1) + ": " + shape;
    return std::nullopt;
  }
  Json json;
  KeyCheckingParser parser(json, text);
  Json::sax_parse(text.begin(), text.end(), &parser);
  if (!parser.Error().empty()) {
    error = parser.Error();
    return std::nullopt;
  }
  if (!parser.Duplicate().empty()) {
    error = "malformed JSON: key \"" + parser.Duplicate() + "\" appears twice in one object";
    return std::nullopt;
  }
  return json;
}

}  // namespace engine
