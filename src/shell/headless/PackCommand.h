#pragma once

#include <string>
#include <vector>

namespace leveltools {

// roadfill pack --content DIR --out FILE: checks the content tree below DIR as the game
// loads it and packs it into FILE (engine/content/ContentPack.h), for the web build,
// each text without the whitespace between its tokens (it parses to the same JSON).
// Broken content is refused (exit 1, one line per problem), nothing written; a file
// that cannot be written exits 2.
int RunPack(const std::vector<std::string>& args);

}  // namespace leveltools
