/*
 * Draws a level's road as text, one line per row, without playing it. The file is loaded over its
 * content tree, its template is looked up by the file's stem and instantiated in a scene of its
 * own, and the field lays out its road there. Printing only reads the finished field, so the
 * layout has to come first. The seed feeds the engine, and is shown when the level uses random
 * masks.
 */
#include "shell/headless/PreviewCommand.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "game/GameContent.h"
#include "rules/field/Field.h"
#include "shell/headless/ContentTree.h"

namespace leveltools {

namespace {

constexpr const char* kUsage = "usage: roadfill preview [--seed N] [--content DIR] LEVEL.json\n";

// One grid cell as a character: '#' road, '.' hole, 'F' finish, '?' anything else.
char CellChar(const Field& field, engine::Vec2 cell) {
  // The key is column and row as floats. Both are small whole numbers, which floats hold exactly,
  // so the lookup can match. A cell missing from the map prints as a blank, while one whose object
  // is gone is a hole.
  const auto it = field.Road().find(cell);
  if (it == field.Road().end()) return ' ';
  const engine::SceneObject* object = it->second.Get();
  if (object == nullptr) return '.';
  if (object == field.FinishObject()) return 'F';
  return object->GetComponent<RoadBlock>() != nullptr ? '#' : '?';
}

void PrintRoad(const Field& field, const std::string& name, const std::string& file, unsigned long long seed,
               bool random) {
  // Rows count from 0, so a Length of 10 puts the finish on row 9.
  const int finishRow = field.Length - 1;
  // Columns are centred on 0: five cells run from -2 to 2, and four run from -2 to 1.
  const int half = field.RowSize() / 2;
  std::printf("%s (%s): %d rows to the finish", name.c_str(), file.c_str(), finishRow);
  if (random) std::printf(", random masks (seed %llu)", seed);
  std::printf("\n  # road   . hole   F finish   <- burger: food is thrown when the machine is on that row\n\n");
  std::printf(" row");
  // Each label takes three characters for single-digit columns, the width of a cell below it, and
  // " row" matches the four of the row number.
  for (int c = -half; c < field.RowSize() - half; ++c) std::printf(c > 0 ? " +%d" : c < 0 ? " %2d" : "  %d", c);
  std::printf("\n");
  for (int row = 0; row <= finishRow; ++row) {
    std::printf("%4d", row);
    for (int c = -half; c < field.RowSize() - half; ++c)
      std::printf("  %c", CellChar(field, engine::Vec2(static_cast<float>(c), static_cast<float>(row))));
    // A row may be listed more than once, each entry being one burger, hence a count and not a yes
    // or no.
    const auto burgers = std::count(field.BurgerRows().begin(), field.BurgerRows().end(), row);
    if (row == finishRow) std::printf("   finish");
    if (burgers == 1) std::printf("   <- burger");
    if (burgers > 1) std::printf("   <- %ld burgers", static_cast<long>(burgers));
    std::printf("\n");
  }
  std::printf("\nholes: %d\n", field.HolesTotal());
}

}  // namespace

int RunPreview(const std::vector<std::string>& args) {
  std::filesystem::path fallbackRoot = game::GameContent::DefaultRoot();
  std::filesystem::path file;
  unsigned long long seed = 1;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--content" && i + 1 < args.size()) {
      fallbackRoot = args[++i];
    } else if (arg == "--seed" && i + 1 < args.size()) {
      const std::string& value = args[++i];
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
      // The whole value must be a number that fits: "12x" stops at the x, and a minus sign or an
      // overflow is reported as an error.
      if (error != std::errc() || end != value.data() + value.size()) {
        std::fprintf(stderr, "roadfill preview: bad value for --seed: %s\n%s", value.c_str(), kUsage);
        return 2;
      }
    } else if (arg.rfind("--", 0) == 0 || !file.empty()) {
      // Also reached by a second file name, since one level is drawn per run.
      std::fprintf(stderr, "roadfill preview: unexpected %s\n%s", arg.c_str(), kUsage);
      return 2;
    } else {
      file = arg;
    }
  }
  if (file.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  game::GameContent content;
  if (!LoadTreeWith(content, FindContentRoot(file).value_or(fallbackRoot), {file})) {
    std::fputs(content.ProblemText().c_str(), stdout);
    return 1;
  }
  const std::string name = file.stem().string();
  const engine::TemplateRef<Field> level(content.Library().FindTemplate(name));
  // A file can load without problems and still be an ordinary template, so the root is asked for a
  // Field before anything is instantiated.
  if (!level.IsSet() || level.Get()->RootComponent(typeid(Field)) == nullptr) {
    std::fprintf(stdout, "%s: template '%s' is not a level (no Field on its root)\n", file.generic_string().c_str(),
                 name.c_str());
    return 1;
  }

  // The road is laid exactly as in the game, in a scene of its own; the run is not
  // started. Its "Hole @ " lines would only repeat the picture.
  const engine::LogLevel shown = engine::Log::MinLevel();
  // The log level is shared beyond this function, so the old one is kept above and put back after
  // printing.
  engine::Log::SetMinLevel(engine::LogLevel::Warning);
  engine::Engine engine(seed);
  Field* field = level.Instantiate(engine.GetScene());
  field->LayOutRoad();
  const bool* random = level.FieldValue<bool>("randomOrder");
  // A null pointer from the field lookup counts as not random, and the seed is then left out of
  // the heading.
  PrintRoad(*field, name, file.generic_string(), seed, random != nullptr && *random);
  engine::Log::SetMinLevel(shown);
  return 0;
}

}  // namespace leveltools
