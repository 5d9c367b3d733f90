#include "engine/content/ContentDirectory.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "engine/content/ContentLibrary.h"

namespace engine {

FileReadResult ReadTextFile(const std::filesystem::path& path, std::string& text) {
  return ReadFileBounded(path, text);
}

ContentTreeRead ReadContentDirectory(const std::filesystem::path& root,
                                     const std::function<bool(const std::filesystem::path&)>& skip) {
  ContentTreeRead tree;
  const std::filesystem::path scene = root / "scene.json";
  std::string text;
  if (skip && skip(scene)) {
    // laid in by the caller
  } else if (const FileReadResult read = ReadTextFile(scene, text)) {
    tree.files.push_back({scene.generic_string(), "scene.json", std::move(text)});
  } else {
    tree.problems.push_back({scene.generic_string(), "", "", "cannot read the scene file: " + read.reason});
  }

  for (const char* folder : {"templates", "levels"}) {
    const std::filesystem::path dir = root / folder;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // Every call that can fail takes the error code: a symlink loop or a file that
    // vanishes is a problem line, never an exception.
    std::filesystem::directory_iterator item(dir, error);
    for (; !error && item != std::filesystem::directory_iterator(); item.increment(error)) {
      if (item->path().extension() != ".json" || (skip && skip(item->path()))) continue;
      // Whatever it is (a folder named *.json, a device, a broken link), the read says
      // why it is no content file: nothing named like content is passed over in silence.
      files.push_back(item->path());
    }
    if (error) {
      tree.problems.push_back({dir.generic_string(), "", "", "cannot read the folder: " + error.message()});
      continue;
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      if (const FileReadResult read = ReadTextFile(file, text))
        tree.files.push_back(
            {file.generic_string(), std::string(folder) + "/" + file.filename().string(), std::move(text)});
      else
        tree.problems.push_back({file.generic_string(), "", "", "cannot read the file: " + read.reason});
    }
  }
  return tree;
}

void AddContentFiles(ContentLibrary& library, const ContentTreeRead& tree) {
  // Read problems come before any the build finds, whichever order they were met in.
  for (const ContentProblem& problem : tree.problems) library.AddProblem(problem);
  for (const ContentFile& file : tree.files) {
    if (file.IsScene())
      library.AddSceneFile(file.shownPath, file.text);
    else
      library.AddTemplateFile(file.shownPath, file.text);
  }
}

void AddContentDirectory(ContentLibrary& library, const std::filesystem::path& root,
                         const std::function<bool(const std::filesystem::path&)>& skip) {
  AddContentFiles(library, ReadContentDirectory(root, skip));
}

}  // namespace engine
