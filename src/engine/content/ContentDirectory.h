#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentProblem.h"
#include "engine/files/BoundedFileRead.h"

namespace engine {

class ContentLibrary;

// One file of a content tree: how problems name it (root/<folder>/<file>), its place in
// the tree (scene.json, templates/<file>, levels/<file>) and its text.
struct ContentFile {
  std::string shownPath;
  std::string treePath;
  std::string text;
  bool IsScene() const { return treePath == "scene.json"; }
};

// What a content tree holds, in the order the game adds it: the files read, and a
// problem for each that could not be.
struct ContentTreeRead {
  std::vector<ContentFile> files;
  std::vector<ContentProblem> problems;
};

// Reads a content tree: root/scene.json, root/templates/*.json and root/levels/*.json,
// each folder in name order. A missing scene file or folder is a problem, and so is
// anything in those folders that looks like content but cannot be read as a file: a
// folder named *.json, a device, a file past the read limit. A file for which skip
// returns true is left out (a tool lays another file in its place).
ContentTreeRead ReadContentDirectory(const std::filesystem::path& root,
                                     const std::function<bool(const std::filesystem::path&)>& skip = {});

// Adds what was read to library: its problems, the scene and the templates.
void AddContentFiles(ContentLibrary& library, const ContentTreeRead& tree);

// ReadContentDirectory, then AddContentFiles.
void AddContentDirectory(ContentLibrary& library, const std::filesystem::path& root,
                         const std::function<bool(const std::filesystem::path&)>& skip = {});

// The text of a content file, read through ReadFileBounded (at most kMaxReadFileBytes,
// never a device or a pipe); the result says why when it cannot be read.
FileReadResult ReadTextFile(const std::filesystem::path& path, std::string& text);

}  // namespace engine
