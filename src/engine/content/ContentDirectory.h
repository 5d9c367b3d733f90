#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class ContentLibrary;

// Adds a content tree to library: root/scene.json, root/templates/*.json and
// root/levels/*.json, each folder in name order. Files are named in problems as
// root/<folder>/<file>. A missing scene file or folder is a problem. A file for which
// skip returns true is left out (a tool lays another file in its place).
void AddContentDirectory(ContentLibrary& library, const std::filesystem::path& root,
                         const std::function<bool(const std::filesystem::path&)>& skip = {});

// The text of a file, or false when it cannot be read.
bool ReadTextFile(const std::filesystem::path& path, std::string& text);

}  // namespace engine
