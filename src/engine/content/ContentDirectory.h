#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/files/BoundedFileRead.h"

namespace engine {

class ContentLibrary;

// Adds a content tree to library: root/scene.json, root/templates/*.json and
// root/levels/*.json, each folder in name order. Files are named in problems as
// root/<folder>/<file>. A missing scene file or folder is a problem, and so is anything
// in those folders that looks like content but cannot be read as a file: a folder named
// *.json, a device, a file past the read limit. A file for which
// skip returns true is left out (a tool lays another file in its place).
void AddContentDirectory(ContentLibrary& library, const std::filesystem::path& root,
                         const std::function<bool(const std::filesystem::path&)>& skip = {});

// The text of a content file, read through ReadFileBounded (at most kMaxReadFileBytes,
// never a device or a pipe); the result says why when it cannot be read.
FileReadResult ReadTextFile(const std::filesystem::path& path, std::string& text);

}  // namespace engine
