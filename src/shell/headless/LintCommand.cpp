/*
 * Checks content files in the setting of the trees they belong to. The arguments are sorted by
 * tree, and each tree is loaded once into a content object of its own with its files laid over it.
 * Problems and warnings both go to standard output, but only problems decide between exit codes 0
 * and 1; a wrong command line gives 2.
 */
#include "shell/headless/LintCommand.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "engine/render/ParticleSystem.h"
#include "game/GameContent.h"
#include "rules/field/Field.h"
#include "shell/headless/ContentTree.h"

namespace leveltools {

namespace {

std::string Usage() {
  return "usage: roadfill lint [--content DIR] FILE...\n"
         "  Checks content files as the game loads them: each file with the whole content tree\n"
         "  it belongs to (the nearest folder above it holding a scene.json and templates/ or\n"
         "  levels/; for files from elsewhere DIR, by default the nearest content/ at or above\n"
         "  here). Prints every problem, one line each, and exits 1; otherwise prints the\n"
         "  warnings (a template of more than " +
         std::to_string(engine::ContentLibrary::kWarnObjectsPerTemplate) + " objects, a road of more than " +
         std::to_string(Field::kWarnRoadObjects) + ", an effect of more than " +
         std::to_string(engine::ParticleSystem::kWarnParticles) + " particles) and \"ok\", and exits 0.\n";
}

}  // namespace

int RunLint(const std::vector<std::string>& args) {
  std::filesystem::path fallbackRoot = game::GameContent::DefaultRoot();
  std::vector<std::filesystem::path> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::fputs(Usage().c_str(), stdout);
      return 0;
    }
    // A --content that comes last, with no folder after it, falls through to the unknown option
    // branch.
    if (args[i] == "--content" && i + 1 < args.size()) {
      fallbackRoot = args[++i];
    } else if (args[i].rfind("--", 0) == 0) {
      std::fprintf(stderr, "roadfill lint: unknown option %s\n%s", args[i].c_str(), Usage().c_str());
      return 2;
    } else {
      files.emplace_back(args[i]);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "roadfill lint: no file to check\n%s", Usage().c_str());
    return 2;
  }

  // Files of one tree are checked together, so a level and the base it extends can be
  // changed at once.
  std::map<std::filesystem::path, std::vector<std::filesystem::path>> byTree;
  // A file without a tree of its own is grouped under the fallback root. Since the lookup comes
  // after all arguments are read, --content may stand before or after the files.
  for (const auto& file : files) byTree[FindContentRoot(file).value_or(fallbackRoot)].push_back(file);

  int problems = 0;
  for (const auto& [root, treeFiles] : byTree) {
    game::GameContent content;
    if (!LoadTreeWith(content, root, treeFiles)) {
      std::fputs(content.ProblemText().c_str(), stdout);
      // Problems add up over the trees, so a broken tree does not keep the later ones from being
      // checked.
      problems += static_cast<int>(content.Problems().size());
    }
    // Warnings do not fail the lint: the game plays such content.
    for (engine::ContentProblem warning : content.Library().Warnings()) {
      // The loop variable is a copy, so the prefix changes only what is printed and not the
      // library's own warning.
      warning.message = "warning: " + warning.message;
      std::puts(warning.ToString().c_str());
    }
  }
  if (problems > 0) return 1;
  std::puts("ok");
  return 0;
}

}  // namespace leveltools
