// roadfill sim --render, run as the real command: pictures of chosen frames drawn
// offscreen, and the refusals of pictures it cannot take.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"

extern char** environ;

namespace {

struct CommandRun {
  int code = -1;
  std::string out, err;
};

// Runs build/<preset>/bin/roadfill with these arguments (and extra environment),
// its output caught in files of dir.
CommandRun Roadfill(const testing_support::TempDir& dir, std::vector<std::string> args,
                    const std::vector<std::string>& environment = {}) {
  args.insert(args.begin(), ROADFILL_BINARY);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings(environment);
  for (char** e = environ; *e != nullptr; ++e) envStrings.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& entry : envStrings) envp.push_back(entry.data());
  envp.push_back(nullptr);

  const std::string outPath = (dir / "stdout").string(), errPath = (dir / "stderr").string();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  CommandRun run;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  EXPECT_EQ(spawned, 0) << argv[0];
  int status = 0;
  if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.code = WEXITSTATUS(status);
  run.out = testing_support::ReadFile(outPath);
  run.err = testing_support::ReadFile(errPath);
  return run;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  int Colours() const {
    std::set<int> seen;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) seen.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    return static_cast<int>(seen.size());
  }
};

Picture Load(const std::filesystem::path& path) {
  Picture picture;
  int channels = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
  EXPECT_NE(pixels, nullptr) << path << ": " << stbi_failure_reason();
  if (pixels == nullptr) return picture;
  picture.rgb.assign(pixels, pixels + static_cast<std::size_t>(picture.width) * picture.height * 3);
  stbi_image_free(pixels);
  return picture;
}

TEST(SimRender, SeveralPicturesInOneRunShowTheRealFramesAtTheGivenSize) {
  testing_support::TempDir dir;
  const std::string content = ROADFILL_CONTENT_DIR;
  const CommandRun both = Roadfill(dir, {"sim", "--render", "--bot", "--content", content, "--size", "200x320",
                                         "--screenshot", (dir / "start.png").string(), "--at-frame", "30",
                                         "--screenshot", (dir / "run.png").string(), "--at-frame", "90"});
  ASSERT_EQ(both.code, 0) << both.err;
  EXPECT_NE(both.out.find("\"frame\":90"), std::string::npos) << both.out;
  for (const char* name : {"start.png", "run.png"}) {
    SCOPED_TRACE(name);
    const Picture picture = Load(dir / name);
    EXPECT_EQ(picture.width, 200);
    EXPECT_EQ(picture.height, 320);
    EXPECT_GT(picture.Colours(), 50);  // a scene, not a cleared screen
  }
  // Only the pictures' frames are drawn; the game steps the same without the others, so
  // the frame reads the same whichever pictures came before it.
  const CommandRun alone = Roadfill(dir, {"sim", "--render", "--bot", "--content", content, "--size", "200x320",
                                          "--screenshot", (dir / "alone.png").string(), "--at-frame", "90"});
  ASSERT_EQ(alone.code, 0) << alone.err;
  EXPECT_EQ(Load(dir / "alone.png").rgb, Load(dir / "run.png").rgb);
}

TEST(SimRender, NoOverlayDrawsTheSceneAloneForTheWebAppsIcons) {
  // The start prompt (hand, texts, the mute and coin controls) covers much of frame 10:
  // without the overlay the same frame shows the scene alone (the road is built by
  // then), so the pictures differ where the overlay was.
  testing_support::TempDir dir;
  const std::string content = ROADFILL_CONTENT_DIR;
  const std::vector<std::string> run = {"sim", "--render", "--content", content, "--size", "128x128"};
  std::vector<std::string> withOverlay = run, bare = run;
  withOverlay.insert(withOverlay.end(), {"--screenshot", (dir / "full.png").string(), "--at-frame", "10"});
  bare.insert(bare.end(), {"--no-overlay", "--screenshot", (dir / "bare.png").string(), "--at-frame", "10"});
  ASSERT_EQ(Roadfill(dir, withOverlay).code, 0);
  ASSERT_EQ(Roadfill(dir, bare).code, 0);
  const Picture full = Load(dir / "full.png"), scene = Load(dir / "bare.png");
  ASSERT_EQ(scene.width, 128);
  ASSERT_EQ(scene.height, 128);
  EXPECT_GT(scene.Colours(), 50);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < full.rgb.size(); i += 3)
    differing +=
        full.rgb[i] != scene.rgb[i] || full.rgb[i + 1] != scene.rgb[i + 1] || full.rgb[i + 2] != scene.rgb[i + 2];
  EXPECT_GT(differing, full.rgb.size() / 3 / 20) << "the overlay left less than 5% of the picture";
}

TEST(SimRender, SizeSetsTheGameScreenWithoutRenderingToo) {
  // A run recorded at a size replays at it: the bot's first tap, at the screen's middle,
  // is recorded in that screen's pixels.
  testing_support::TempDir dir;
  const CommandRun run =
      Roadfill(dir, {"sim", "--bot", "--content", ROADFILL_CONTENT_DIR, "--log-level", "error", "--size", "390x844",
                     "--frames", "10", "--record", (dir / "run.jsonl").string()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(testing_support::ReadFile(dir / "run.jsonl").find("[[1,195.0,422.0]]"), std::string::npos);
}

TEST(SimRender, PicturesItCannotTakeAreRefusedWithOneClearLine) {
  testing_support::TempDir dir;
  std::filesystem::create_symlink("/dev/full", dir / "full.png");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string firstLineStart;
  };
  const std::vector<Case> cases = {
      {{"--render", "--screenshot", "a.png", "--at-frame", "0"},
       2,
       "roadfill sim: bad value for --at-frame: 0 (a frame number from 1 to 2147483647)"},
      {{"--render", "--screenshot", "a.png", "--at-frame", "ten"},
       2,
       "roadfill sim: bad value for --at-frame: ten (a frame number from 1 to 2147483647)"},
      {{"--render", "--at-frame", "5"}, 2, "roadfill sim: --at-frame 5 has no --screenshot FILE before it"},
      {{"--render", "--screenshot", "a.png"}, 2, "roadfill sim: --screenshot a.png has no --at-frame N after it"},
      {{"--render", "--frames", "10", "--screenshot", "a.png", "--at-frame", "11"},
       2,
       "roadfill sim: --at-frame 11 is after the run's last frame (--frames 10)"},
      {{"--screenshot", "a.png", "--at-frame", "5"}, 2, "roadfill sim: --screenshot needs --render"},
      {{"--no-overlay"}, 2, "roadfill sim: --no-overlay needs --render"},
      {{"--render", "--size", "390x20", "--screenshot", "a.png", "--at-frame", "5"},
       2,
       "roadfill sim: bad value for --size: 390x20 (width and height from 64 to 4096)"},
      {{"--size", "390by844"}, 2, "roadfill sim: bad value for --size: 390by844 (width and height from 64 to 4096)"},
      // Past 4096 a side a software frame costs seconds and gigabytes: refused at once.
      {{"--render", "--size", "8192x8192", "--screenshot", "a.png", "--at-frame", "5"},
       2,
       "roadfill sim: bad value for --size: 8192x8192 (width and height from 64 to 4096)"},
      // A device that opens and refuses every write (a full disk), and a link to it.
      {{"--render", "--size", "64x64", "--screenshot", "/dev/full", "--at-frame", "1"},
       2,
       "roadfill sim: screenshot: cannot write /dev/full: No space left on device"},
      {{"--render", "--size", "64x64", "--screenshot", (dir / "full.png").string(), "--at-frame", "1"},
       2,
       "roadfill sim: screenshot: cannot write " + (dir / "full.png").string() + ": No space left on device"},
      // The bot wins the first level long before: the run ends there, without the picture.
      {{"--render", "--bot", "--levels", "1", "--screenshot", "a.png", "--at-frame", "100000"},
       3,
       "roadfill sim: the run ended at frame "},
  };
  for (const Case& c : cases) {
    // Only errors: a debug build's info lines would come before the refusal.
    std::vector<std::string> args = {"sim", "--content", ROADFILL_CONTENT_DIR, "--log-level", "error"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandRun run = Roadfill(dir, args);
    SCOPED_TRACE(run.err);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.err.rfind(c.firstLineStart, 0), 0u);
    if (c.code == 3) {
      EXPECT_NE(run.err.find(", before the picture at frame 100000 (a.png)\n"), std::string::npos);
    }
  }
}

TEST(SimRender, AMachineWithoutEglIsToldSoInOneLine) {
  testing_support::TempDir dir;
  // No EGL vendor for the dispatch library to load: what a machine without Mesa's EGL sees.
  const CommandRun run = Roadfill(dir,
                                  {"sim", "--render", "--content", ROADFILL_CONTENT_DIR, "--screenshot",
                                   (dir / "a.png").string(), "--at-frame", "2"},
                                  {"__EGL_VENDOR_LIBRARY_FILENAMES=/dev/null"});
  EXPECT_EQ(run.code, 4);
  EXPECT_EQ(run.err.rfind("roadfill sim: --render needs an OpenGL ES 3 context: EGL: ", 0), 0u) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
}

}  // namespace

TEST(SimRender, StatsPrintEachDrawnFrameAndTheMaximumAtExit) {
  testing_support::TempDir dir;
  const CommandRun run = Roadfill(dir, {"sim", "--render", "--bot", "--content", ROADFILL_CONTENT_DIR, "--log-level",
                                        "error", "--size", "200x320", "--frames", "30", "--stats"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<nlohmann::json> frames;
  nlohmann::json maximum;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json value = nlohmann::json::parse(line, nullptr, false);
    if (value.contains("frame")) frames.push_back(value);
    if (value.contains("maximum")) maximum = value["maximum"];
  }
  ASSERT_EQ(frames.size(), 30u) << run.out;  // every frame is drawn when no picture is asked for
  EXPECT_EQ(frames.back()["frame"], 30);
  // Before the level is built only the overlay is drawn; once it is, the road and the machine.
  EXPECT_GT(frames.back()["drawCalls"].get<int>(), frames.front()["drawCalls"].get<int>() + 10);
  int most = 0;
  for (const nlohmann::json& frame : frames) most = std::max(most, frame["triangles"].get<int>());
  ASSERT_TRUE(maximum.is_object()) << run.out;
  EXPECT_EQ(maximum["triangles"].get<int>(), most);
  EXPECT_NE(run.err.find("VmRSS"), std::string::npos);  // and the memory line, as without --render
}
