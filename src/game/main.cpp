/*
 * Runs the command named by the first argument and returns its exit code: 2 for a missing or
 * unknown command, 0 for help.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "game/SimCommand.h"

namespace {

void PrintUsage() {
  std::fprintf(stderr,
               "usage: roadfill <command> [options]\n"
               "  sim   run the game headless: --frames N --dt S --seed N\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage();
    return 2;
  }
  const std::string command = argv[1];
  // Skips the program name and the command; the argc check above keeps this range valid.
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "sim") return game::RunSim(args);
  if (command == "--help" || command == "help") {
    PrintUsage();
    return 0;
  }
  std::fprintf(stderr, "roadfill: unknown command '%s'\n", command.c_str());
  PrintUsage();
  return 2;
}
