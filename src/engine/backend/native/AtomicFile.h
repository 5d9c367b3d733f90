#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces path with contents so that a crash or a full disk leaves either the old
// file or the new one, never half of one: a temporary file beside it is written,
// flushed to disk and renamed over it. The directory must exist. On failure the old
// file is untouched, no temporary file is left, and error says why.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string& error);

}  // namespace engine
