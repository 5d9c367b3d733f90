// roadfill-desktop's command line: each option lands where the game reads it, and a
// bad command line is refused with one line naming the option.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/desktop/DesktopOptions.h"

namespace {

TEST(DesktopOptions, EachOptionLandsOnItsField) {
  game::DesktopOptions options;
  std::string error;
  // Every value differs from its default, so an option that was parsed but not stored would show.
  // --bot is left out on purpose of the check on `bot` below, which --bot-taps-only alone must
  // set.
  ASSERT_TRUE(game::ParseDesktopOptions(
      {"--size", "390x844", "--bot-taps-only", "--frames", "120", "--screenshot", "shot.png", "--offscreen", "--stats",
       "--hidden", "--seed", "7", "--content", "content", "--settings-dir", "settings"},
      options, error))
      << error;
  EXPECT_EQ(options.width, 390);
  EXPECT_EQ(options.height, 844);
  EXPECT_TRUE(options.bot);  // taps only is the bot too
  EXPECT_TRUE(options.botTapsOnly);
  EXPECT_EQ(options.frames, 120);
  EXPECT_EQ(options.screenshot, "shot.png");
  EXPECT_TRUE(options.offscreen);
  EXPECT_TRUE(options.stats);
  EXPECT_TRUE(options.hidden);
  EXPECT_EQ(options.seed, 7u);
  EXPECT_EQ(options.content, "content");
  EXPECT_EQ(options.settingsDir, "settings");

  game::DesktopOptions defaults;
  // An empty command line is valid and leaves the defaults. Zero frames and seed zero have
  // meanings of their own here, which is why neither can be typed as a value.
  ASSERT_TRUE(game::ParseDesktopOptions({}, defaults, error)) << error;
  EXPECT_EQ(defaults.width, 540);
  EXPECT_EQ(defaults.height, 960);
  EXPECT_FALSE(defaults.bot);
  EXPECT_EQ(defaults.frames, 0);  // until the window closes
  EXPECT_EQ(defaults.seed, 0u);   // from the clock
}

TEST(DesktopOptions, ABadCommandLineIsRefusedWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // Most values sit just outside a limit: 63 and 4097 around the 64 to 4096 range, and 2147483648
  // one above the largest 32-bit int. 12f must be refused whole, not read as 12, and -1 must not
  // wrap to a huge unsigned seed. The last case is a rule between two options: without a window to
  // close, only a frame count can end the run.
  const Case cases[] = {
      {{"--fullscreen"}, "unknown option --fullscreen"},
      {{"--size"}, "missing value after --size"},
      {{"--size", "390"}, "bad value for --size: 390 (width and height from 64 to 4096)"},
      {{"--size", "63x844"}, "bad value for --size: 63x844 (width and height from 64 to 4096)"},
      {{"--size", "390x4097"}, "bad value for --size: 390x4097 (width and height from 64 to 4096)"},
      {{"--size", "8192x8192"}, "bad value for --size: 8192x8192 (width and height from 64 to 4096)"},
      {{"--frames", "2147483648"}, "bad value for --frames: 2147483648"},
      {{"--frames", "0"}, "bad value for --frames: 0"},
      {{"--frames", "12f"}, "bad value for --frames: 12f"},
      {{"--seed", "-1"}, "bad value for --seed: -1"},
      {{"--screenshot", ""}, "bad value for --screenshot: "},
      {{"--offscreen"}, "--offscreen needs --frames N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // Fresh options for each case, so nothing parsed earlier can affect the result.
    game::DesktopOptions options;
    std::string error;
    EXPECT_FALSE(game::ParseDesktopOptions(c.args, options, error));
    // The whole message is compared, so a change of wording in the parser has to be made here too.
    EXPECT_EQ(error, c.error);
  }
}

TEST(DesktopOptions, TheHelpHasOneLineAnOptionWithItsValueName) {
  const std::string help = game::DesktopOptionHelp();
  // Every number a player gives states its range.
  EXPECT_NE(help.find("  --size WxH            window size in screen points (540x960), each side from 64 to 4096\n"),
            std::string::npos)
      << help;
  EXPECT_NE(help.find("  --frames N            stop after N frames, 1 to 2147483647"), std::string::npos) << help;
  // The upper limit is 2^64 - 1, the largest unsigned 64-bit value.
  EXPECT_NE(help.find("  --seed N              seed of the game's random source, 1 to 18446744073709551615"),
            std::string::npos)
      << help;
  EXPECT_NE(help.find("  --offscreen           no window"), std::string::npos) << help;
  // One line for each of the eleven options, so a new option raises this count.
  EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), 11) << help;
}

}  // namespace
