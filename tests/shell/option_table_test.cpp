// The command-line table the shells share: rows set their fields in the order given,
// the usual setters keep their bounds, and a bad command line is one line naming why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/OptionTable.h"

namespace {

// Builds one four-row table over a small options struct, with a different setter in each row, and
// checks parsing, error texts and help against it. Parse writes into the Options object each test
// passes in, so the tests share the table but no parsed values.
enum class Speed { slow, fast };

struct Options {
  bool loud = false;
  int count = 0;
  std::string path;
  Speed speed = Speed::slow;
};

// The table is built on the first call and then reused. A null value name marks an option that
// takes no value. The optional fifth entry is the hint an error adds in brackets; rows without one
// end their error at the rejected value.
const game::OptionTable<Options>& Table() {
  static const game::OptionTable<Options> table = {
      {"--loud", nullptr, "a switch", game::Switch(&Options::loud)},
      {"--count", "N", "from 1 to 9", game::Number(&Options::count, 1, 9), "a count from 1 to 9"},
      {"--path", "FILE", "not empty", game::NonEmpty(&Options::path)},
      {"--speed", "WORD", "slow or fast", game::OneOf(&Options::speed, {{"slow", Speed::slow}, {"fast", Speed::fast}})},
  };
  return table;
}

TEST(OptionTable, EachRowSetsItsFieldAndTheLastOfARepeatedOptionWins) {
  Options options;
  std::string error;
  // --count is set to 3 and then to 9, which also shows that the upper bound itself is accepted.
  ASSERT_TRUE(
      Table().Parse({"--count", "3", "--loud", "--speed", "fast", "--path", "a", "--count", "9"}, options, error))
      << error;
  EXPECT_TRUE(options.loud);
  EXPECT_EQ(options.count, 9);
  EXPECT_EQ(options.path, "a");
  EXPECT_EQ(options.speed, Speed::fast);
}

TEST(OptionTable, ABadCommandLineIsOneLineWithTheHintOfItsRow) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // 0 and 10 lie just outside the range 1 to 9, 3.5 is not a whole number, and "Fast" fails
  // because words match case-sensitively.
  const Case cases[] = {
      {{"--quiet"}, "unknown option --quiet"},
      {{"--count"}, "missing value after --count"},
      {{"--count", "0"}, "bad value for --count: 0 (a count from 1 to 9)"},
      {{"--count", "10"}, "bad value for --count: 10 (a count from 1 to 9)"},
      {{"--count", "3.5"}, "bad value for --count: 3.5 (a count from 1 to 9)"},
      {{"--path", ""}, "bad value for --path: "},
      {{"--speed", "Fast"}, "bad value for --speed: Fast"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Options options;
    std::string error;
    EXPECT_FALSE(Table().Parse(c.args, options, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(OptionTable, TheHelpIsOneLineARowWithTheHelpFromColumnTwentyFour) {
  // "  --count N" is 11 characters, so 13 spaces follow to put its help after 24.
  EXPECT_EQ(Table().Help(),
            "  --loud                a switch\n"
            "  --count N             from 1 to 9\n"
            "  --path FILE           not empty\n"
            "  --speed WORD          slow or fast\n");
}

}  // namespace
