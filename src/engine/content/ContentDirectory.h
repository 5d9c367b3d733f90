#pragma once

#include <filesystem>
#include <string>

namespace engine {

class ContentLibrary;

// Adds a content tree to library: root/scene.json, root/templates/*.json and
// root/levels/*.json, each folder in name order. Files are named in problems as
// root/<folder>/<file>. A missing scene file or folder is a problem.
void AddContentDirectory(ContentLibrary& library, const std::filesystem::path& root);

// The text of a file, or false when it cannot be read.
bool ReadTextFile(const std::filesystem::path& path, std::string& text);

}  // namespace engine
