// Mutation storms over the shipped content and over an input file: thousands of
// small corruptions (bytes flipped, spans cut or repeated, structural tokens and
// extreme numbers dropped in) must each load, or be refused with one line per problem;
// none may crash, hang or report a problem on two lines. Run under ASan and UBSan,
// this is the in-tree fuzzing; the seed is fixed so a failure replays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ContentFixtures.h"
#include "engine/core/CapturingLogSink.h"
#include "engine/input/ScriptedPointer.h"
#include "game/GameContent.h"
#include "players/InputScript.h"
#include "rules/framework/Pauser.h"
#include "rules/framework/SingletonRecords.h"
#include "rules/level/Level.h"
#include "shell/headless/GameSession.h"

namespace {

// How many mutants a storm tries: the default keeps the suite quick; a longer storm
// while working is ROADFILL_MUTANTS=20000 (the content storm; the others scale with it).
int MutantCount(int fallback) {
  const char* set = std::getenv("ROADFILL_MUTANTS");
  const int count = set != nullptr ? std::atoi(set) : 0;
  return count > 0 ? count : fallback;
}

struct SourceFile {
  std::string path;  // as problems name it
  std::string text;
  bool scene = false;
};

std::vector<SourceFile> ShippedFiles() {
  std::vector<SourceFile> files;
  const std::filesystem::path root = content_fixtures::ShippedContent();
  std::string text;
  engine::ReadTextFile(root / "scene.json", text);
  files.push_back({"content/scene.json", text, true});
  for (const char* folder : {"templates", "levels"})
    for (const auto& item : std::filesystem::directory_iterator(root / folder)) {
      engine::ReadTextFile(item.path(), text);
      files.push_back({std::string("content/") + folder + "/" + item.path().filename().string(), text, false});
    }
  return files;
}

// One small corruption of text, chosen by the random source.
class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : random_(seed) {}

  std::string Mutate(std::string text) {
    if (text.empty()) return "{";
    const std::size_t at = Pick(text.size());
    switch (Pick(7)) {
      case 0:  // a byte becomes another
        text[at] = static_cast<char>(Pick(256));
        break;
      case 1:  // a span goes
        text.erase(at, 1 + Pick(16));
        break;
      case 2:  // a span repeats
        text.insert(at, text.substr(at, 1 + Pick(32)));
        break;
      case 3: {  // a structural token or a hostile value lands
        static const char* const kTokens[] = {"[",    "]",    "{", "}",     "\"", ",",          ":",
                                              "null", "true", "-", "1e999", "-1", "2147483648", "\\u0000"};
        const std::string token = Pick(15) == 14 ? std::string(1, '\0') : kTokens[Pick(14)];
        text.insert(at, token);
        break;
      }
      case 4:  // the file ends early
        text.resize(at);
        break;
      case 5: {  // a number becomes an extreme one
        const std::size_t digit = text.find_first_of("0123456789", at);
        if (digit == std::string::npos) break;
        const std::size_t end = text.find_first_not_of("0123456789.eE+-", digit);
        static const char* const kNumbers[] = {"0",    "-1",         "2147483647", "-2147483648",
                                               "1e30", "4294967296", "0.000001",   "3.5",
                                               "255",  "-30000",     "10000",      "18446744073709551616"};
        text.replace(digit, end == std::string::npos ? std::string::npos : end - digit, kNumbers[Pick(12)]);
        break;
      }
      default: {  // deep nesting opens and never closes
        text.insert(at, std::string(1 + Pick(200), Pick(2) ? '[' : '{'));
        break;
      }
    }
    return text;
  }

  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

 private:
  std::mt19937 random_;
};

void ExpectOneLinePerProblem(const game::GameContent& content, const std::string& mutant) {
  for (const engine::ContentProblem& problem : content.Problems()) {
    const std::string line = problem.ToString();
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_FALSE(problem.message.empty()) << mutant.substr(0, 200);
  }
}

TEST(ContentMutation, EveryMutantOfTheShippedContentLoadsOrIsRefusedLineByLine) {
  const std::vector<SourceFile> files = ShippedFiles();
  ASSERT_GT(files.size(), 20u);
  Mutator mutator(20261224);
  int refused = 0;
  const int kMutants = MutantCount(200);
  for (int i = 0; i < kMutants; ++i) {
    const std::size_t target = mutator.Pick(files.size());
    const std::string mutant = mutator.Mutate(files[target].text);
    game::GameContent content;
    for (std::size_t f = 0; f < files.size(); ++f) {
      const std::string& text = f == target ? mutant : files[f].text;
      if (files[f].scene)
        content.Library().AddSceneFile(files[f].path, text);
      else
        content.Library().AddTemplateFile(files[f].path, text);
    }
    const bool built = content.Library().Build();
    SCOPED_TRACE(files[target].path + " mutant " + std::to_string(i));
    EXPECT_EQ(built, content.Problems().empty());
    ExpectOneLinePerProblem(content, mutant);
    refused += built ? 0 : 1;
  }
  // Most corruptions of a JSON file are refused: the storm reached the checks.
  EXPECT_GT(refused, kMutants / 2);
}

// Mutants of the first level and of the base every level extends are booted: when the
// loader accepts one, its road is built and driven for a second.
TEST(ContentMutation, MutantsOfTheFirstLevelThatLoadBuildAndRunTheirRoad) {
  const std::filesystem::path root = content_fixtures::ShippedContent();
  std::map<std::string, std::string> originals;
  for (const char* name : {"levels/level01", "templates/field_base"}) {
    std::string text;
    engine::ReadTextFile(root / (std::string(name) + ".json"), text);
    originals[std::filesystem::path(name).filename().string()] = text;
  }
  Mutator mutator(7);
  int built = 0;
  const int boots = MutantCount(200) / 5;
  for (int i = 0; i < boots; ++i) {
    const auto original = std::next(originals.begin(), static_cast<long>(mutator.Pick(originals.size())));
    // Numbers are what the road build reads: most mutants here change one.
    std::string mutant = original->second;
    for (int tries = 0; tries < 8 && mutant == original->second; ++tries) mutant = mutator.Mutate(original->second);
    Tools::SingletonRecords::ResetAllForTests();
    Tools::Pauser::ResetIdsForTests();
    {
      engine::CapturingLogSink quiet;
      game::GameSession session({root, {}, 1, {{original->first, mutant}}});
      std::string problems;
      if (!session.Boot(problems)) {
        EXPECT_FALSE(problems.empty());
        continue;
      }
      ++built;
      for (int frame = 0; frame < 60; ++frame) session.Step(1.0 / 60.0);
      EXPECT_NE(Level::Instance(), nullptr);
    }
    Tools::SingletonRecords::ResetAllForTests();
  }
  EXPECT_GT(built, 0);
}

TEST(InputMutation, EveryMutantOfAnInputFileParsesOrNamesItsLine) {
  const std::string script = R"({"roadfill":"input","version":1,"seed":1,"dt":0.016666666666666666,"touch":true}
{"frame":10,"touches":[[1,270,480]]}
{"frame":11,"touches":[]}
{"frame":30,"touches":[[1,270,300],[2,100,100]]}
{"frame":31,"touches":[[1,290,300]]}
{"frame":40,"mouse":[10,20]}
{"frame":41,"mouse":null}
{"frame":90,"touches":[]}
{"frame":120,"end":true}
)";
  Mutator mutator(99);
  int parsed = 0;
  const int mutants = MutantCount(200) * 15;
  for (int i = 0; i < mutants; ++i) {
    std::string mutant = script;
    for (std::size_t n = 1 + mutator.Pick(3); n > 0; --n) mutant = mutator.Mutate(mutant);
    std::istringstream in(mutant);
    std::string error;
    const std::optional<game::InputScript> parsedScript = game::InputScript::Parse(in, error);
    if (!parsedScript) {
      EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << error;
      continue;
    }
    ++parsed;
    EXPECT_LE(parsedScript->LastFrame(), game::InputScript::kMaxFrame);
    engine::ScriptedPointer pointer;
    for (std::uint64_t frame = 1; frame <= 130; ++frame) parsedScript->Apply(frame, pointer);
  }
  EXPECT_GT(parsed, 0);
}

}  // namespace
