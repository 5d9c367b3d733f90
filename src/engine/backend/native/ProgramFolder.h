#pragma once

#include <filesystem>

namespace engine {

// The content shipped with this program: <its folder>/../share/roadfill/content, where
// `cmake --install` puts it beside bin/ and where the build tree links the source's
// content/ (build/<preset>/share/roadfill/content). Empty when there is none or the
// program's own path cannot be read.
std::filesystem::path ContentBesideProgram();

}  // namespace engine
