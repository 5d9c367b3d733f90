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

void AddContentDirectory(ContentLibrary& library, const std::filesystem::path& root,
                         const std::function<bool(const std::filesystem::path&)>& skip) {
  const std::filesystem::path scene = root / "scene.json";
  std::string text;
  if (skip && skip(scene)) {
    // laid in by the caller
  } else if (const FileReadResult read = ReadTextFile(scene, text)) {
    library.AddSceneFile(scene.generic_string(), text);
  } else {
    library.AddProblem({scene.generic_string(), "", "", "cannot read the scene file: " + read.reason});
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
      library.AddProblem({dir.generic_string(), "", "", "cannot read the folder: " + error.message()});
      continue;
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      if (const FileReadResult read = ReadTextFile(file, text))
        library.AddTemplateFile(file.generic_string(), text);
      else
        library.AddProblem({file.generic_string(), "", "", "cannot read the file: " + read.reason});
    }
  }
}

}  // namespace engine
