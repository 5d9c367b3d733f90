#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/content/Json.h"

namespace engine {

// Parses a content file's text. On malformed JSON, error says where ("at line 3,
// column 7: ...") and nothing is returned. Keys given twice in one object are an
// error too: the second would silently win.
std::optional<Json> ParseJsonText(std::string_view text, std::string& error);

}  // namespace engine
