/*
 * Picks one of four commands by the first argument and returns that command's result as the
 * process exit code. The shipped content root is set before the dispatch, so it is in place
 * whichever command runs. A missing or unknown command prints the usage to stderr and exits with
 * 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "engine/backend/native/ProgramFolder.h"
#include "game/GameContent.h"
#include "shell/headless/LintCommand.h"
#include "shell/headless/PackCommand.h"
#include "shell/headless/PreviewCommand.h"
#include "shell/headless/SimCommand.h"

namespace {

void PrintUsage() {
  // The %s takes the sim command's own option help, so that list is kept in one place; the
  // temporary string lives until fprintf returns.
  std::fprintf(stderr,
               "usage: roadfill <command> [options]\n"
               "  sim [options]                run the game headless:\n%s"
               "  lint [--content DIR] FILE... check content files; prints the problems or \"ok\"\n"
               "  preview [--seed N] [--content DIR] LEVEL.json\n"
               "                               print a level's road, start to finish\n"
               "  pack --content DIR --out FILE check a content tree and pack it into one file (the web build's)\n",
               game::SimOptionHelp().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // Started from any folder, the game finds the content installed beside it.
  game::GameContent::SetShippedRoot(engine::ContentBesideProgram());
  if (argc < 2) {
    PrintUsage();
    return 2;
  }
  const std::string command = argv[1];
  // Past the check above argc is at least 2, so this range is valid, and empty when the command
  // stands alone.
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "sim") return game::RunSim(args);
  if (command == "lint") return leveltools::RunLint(args);
  if (command == "preview") return leveltools::RunPreview(args);
  if (command == "pack") return leveltools::RunPack(args);
  if (command == "--help" || command == "help") {
    PrintUsage();
    return 0;
  }
  std::fprintf(stderr, "roadfill: unknown command '%s'\n", command.c_str());
  PrintUsage();
  return 2;
}
