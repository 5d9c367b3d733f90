#include "engine/content/ContentDirectory.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/content/ContentLibrary.h"

namespace engine {

bool ReadTextFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  text = buffer.str();
  return true;
}

void AddContentDirectory(ContentLibrary& library, const std::filesystem::path& root,
                         const std::function<bool(const std::filesystem::path&)>& skip) {
  const std::filesystem::path scene = root / "scene.json";
  std::string text;
  if (skip && skip(scene)) {
    // laid in by the caller
  } else if (ReadTextFile(scene, text)) {
    library.AddSceneFile(scene.generic_string(), text);
  } else {
    library.AddProblem({scene.generic_string(), "", "", "cannot read the scene file"});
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
      std::error_code kind;
      if (item->is_regular_file(kind)) {
        files.push_back(item->path());
      } else if (kind) {
        library.AddProblem({item->path().generic_string(), "", "", "cannot read the file: " + kind.message()});
      }
    }
    if (error) {
      library.AddProblem({dir.generic_string(), "", "", "cannot read the folder: " + error.message()});
      continue;
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      if (ReadTextFile(file, text))
        library.AddTemplateFile(file.generic_string(), text);
      else
        library.AddProblem({file.generic_string(), "", "", "cannot read the file"});
    }
  }
}

}  // namespace engine
