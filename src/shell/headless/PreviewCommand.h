#pragma once

#include <string>
#include <vector>

namespace leveltools {

// roadfill preview [--seed N] [--content DIR] LEVEL.json: builds the level's road as
// the game does and prints it row by row from the machine's start (row 0) to the
// finish, one character a column, with the rows where food is thrown marked and the
// hole count at the end.
int RunPreview(const std::vector<std::string>& args);

}  // namespace leveltools
