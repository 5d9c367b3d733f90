#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/content/Json.h"

namespace engine {

// How deep arrays and objects may nest in a content file. The shipped files need 14;
// the limit keeps a hostile file from exhausting the stack of whatever walks the tree.
inline constexpr int kMaxJsonDepth = 64;

// Parses a content file's text. On malformed JSON, error says where ("at line 3,
// column 7: ...") and nothing is returned. Keys given twice in one object are an
// error too: the second would silently win. Refused before parsing: a NUL byte
// anywhere, and arrays or objects nested deeper than maxDepth.
std::optional<Json> ParseJsonText(std::string_view text, std::string& error, int maxDepth = kMaxJsonDepth);

// The first reason the text cannot be parsed safely (a NUL byte, nesting deeper than
// maxDepth), with its byte offset in at; empty when there is none. Strings are
// skipped, so brackets inside them do not count.
std::string JsonShapeProblem(std::string_view text, int maxDepth, std::size_t& at);

// The text without the whitespace between its tokens (spaces, tabs and line ends
// outside strings): the same JSON, half the bytes of a file laid out to be read, so it
// packs smaller and parses faster. Strings are kept byte for byte, escapes included.
std::string CompactJsonText(std::string_view text);

}  // namespace engine
