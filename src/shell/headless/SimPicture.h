#pragma once

#include <string>

namespace game {

// One picture of roadfill sim --render: the frame it shows and the PNG it goes to.
// A picture given with no --screenshot has an empty path; one with no --at-frame, frame 0.
struct SimPicture {
  std::string path;
  long long frame = 0;  // frames count from 1
};

}  // namespace game
