/*
 * Checks a content folder and writes it out as a single pack file. The folder is read once, and
 * the same texts in memory are both built as a check and later packed, so a file changed on disk
 * in between cannot slip in unchecked. Nothing is written until the build and the whitespace
 * comparison of every file have passed.
 */
#include "shell/headless/PackCommand.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/content/ContentPack.h"
#include "engine/content/JsonText.h"
#include "game/GameContent.h"

namespace leveltools {

namespace {

constexpr const char* kUsage =
    "usage: roadfill pack --content DIR --out FILE\n"
    "  Checks the content tree below DIR as the game loads it and packs it into FILE (one file\n"
    "  the web build reads in place of the folder; the game names its files as DIR's).\n";

// FILE whole or not at all: written beside it, then moved over it.
bool WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
  // The partial file lies in the target's own folder, so the rename stays within one file system;
  // game.pack is first written as game.pack.partial.
  const std::filesystem::path partial = path.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes and marks the stream as failed if that goes wrong. The
    // test has to come after it, or a full disk could go unnoticed before the rename.
    out.close();
    if (!out) return false;
  }
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  if (error) std::filesystem::remove(partial, error);
  return !error;
}

}  // namespace

int RunPack(const std::vector<std::string>& args) {
  std::string content, out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (args[i] == "--content" && i + 1 < args.size()) {
      content = args[++i];
    } else if (args[i] == "--out" && i + 1 < args.size()) {
      out = args[++i];
    } else {
      // An option given last without its value lands here too.
      std::fprintf(stderr, "roadfill pack: unknown option %s\n%s", args[i].c_str(), kUsage);
      return 2;
    }
  }
  if (content.empty() || out.empty()) {
    std::fprintf(stderr, "roadfill pack: needs --content DIR and --out FILE\n%s", kUsage);
    return 2;
  }
  // What is packed is what the game would read and build from the folder.
  const engine::ContentTreeRead tree = engine::ReadContentDirectory(content);
  game::GameContent check;
  engine::AddContentFiles(check.Library(), tree);
  if (!check.Library().Build()) {
    std::fputs(check.ProblemText().c_str(), stderr);
    std::fprintf(stderr, "roadfill pack: the content below %s was refused; nothing written\n", content.c_str());
    return 1;
  }
  // Packed without the layout's whitespace; each text still parses to the same JSON.
  std::vector<engine::ContentFile> files = tree.files;
  for (engine::ContentFile& file : files) {
    std::string compact = engine::CompactJsonText(file.text);
    std::string error;
    // Compares the parsed values and not the texts, so a change inside a string or number would be
    // caught before the pack is written.
    if (engine::ParseJsonText(compact, error) != engine::ParseJsonText(file.text, error)) {
      std::fprintf(stderr, "roadfill pack: %s reads otherwise without its whitespace; nothing written\n",
                   file.shownPath.c_str());
      return 1;
    }
    file.text = std::move(compact);
  }
  if (!WriteWhole(out, engine::PackContentFiles(files))) {
    std::fprintf(stderr, "roadfill pack: cannot write %s\n", out.c_str());
    return 2;
  }
  return 0;
}

}  // namespace leveltools
