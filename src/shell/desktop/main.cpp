/*
 * Sets where shipped content lies, then parses the arguments and plays, handing the game's result
 * back as the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "engine/backend/native/ProgramFolder.h"
#include "game/GameContent.h"
#include "shell/desktop/DesktopGame.h"
#include "shell/desktop/DesktopOptions.h"

int main(int argc, char** argv) {
  // Started from any folder, the game finds the content installed beside it.
  game::GameContent::SetShippedRoot(engine::ContentBesideProgram());
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Help is answered here only as the sole argument; in any other combination the arguments go to
  // the parser.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::printf("usage: roadfill-desktop [options]\n%s", game::DesktopOptionHelp().c_str());
    return 0;
  }
  game::DesktopOptions options;
  std::string error;
  if (!game::ParseDesktopOptions(args, options, error)) {
    std::fprintf(stderr, "roadfill-desktop: %s\nusage: roadfill-desktop [options]\n%s", error.c_str(),
                 game::DesktopOptionHelp().c_str());
    // Code 2 marks a wrong command line, apart from RunDesktopGame's 1 and 4.
    return 2;
  }
  return game::RunDesktopGame(options);
}
