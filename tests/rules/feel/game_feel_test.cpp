// The sounds and the feel of a run, on probe levels over the shipped game: each event
// asks for its sound once, landing pieces rise in pitch, and the squash and the shake
// leave everything the rules read where it was.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "RunFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/RecordingAudio.h"
#include "rules/camera/CameraMan.h"
#include "rules/camera/CameraShake.h"
#include "rules/camera/SquashPulse.h"
#include "rules/feel/FillStreak.h"
#include "rules/field/Burger.h"
#include "rules/field/SpawnTemplates.h"
#include "rules/machine/Blob.h"
#include "rules/machine/Hero.h"
#include "rules/machine/Machine.h"
#include "rules/sound/GameSound.h"
#include "rules/sound/MusicRecipe.h"
#include "rules/sound/SoundBank.h"

namespace {

using run_fixture::RunFixture;

// Installs a recording sound output for the test (before the game boots, so the sound
// bank hands it its clips).
struct RecordedSound {
  engine::RecordingAudio audio;
  engine::ScopedServices installed{[this] {
    engine::ServiceSet services;
    services.audio = &audio;
    return services;
  }()};

  std::map<std::string, int> Counts() const {
    std::map<std::string, int> counts;
    // The events' sounds; the music plays on regardless.
    for (std::string_view name : kGameSoundNames)
      if (int n = audio.Count(name); n > 0 && name != GameSoundName(GameSound::music)) counts[std::string(name)] = n;
    return counts;
  }
};

// Making the clips would hold up the first frame: the boot makes none, the first frame
// only what it plays (the music), and from the next frame on the bank hands the output
// one a frame; a sound asked for before its turn is made when it is asked for.
TEST(GameFeel, TheSoundsAreMadeAfterTheFirstFrameOrWhenFirstAskedFor) {
  RecordedSound sound;
  RunFixture run(run_fixture::kShortRoadWon);
  const auto registered = [&sound] {
    std::vector<std::string_view> names;
    for (std::string_view name : kGameSoundNames)
      if (sound.audio.Has(name)) names.push_back(name);
    return names;
  };
  EXPECT_TRUE(registered().empty());
  run.Step();
  EXPECT_EQ(registered(), std::vector<std::string_view>{GameSoundName(GameSound::music)});
  SoundBank::Play(GameSound::fallOff);
  EXPECT_TRUE(sound.audio.Has(GameSoundName(GameSound::fallOff)));
  EXPECT_EQ(sound.audio.Count(GameSoundName(GameSound::fallOff)), 1);
  run.Step(2);
  EXPECT_EQ(registered().size(), 4u) << "one more a frame";
  run.Step(static_cast<int>(kGameSoundCount));
  EXPECT_EQ(registered().size(), kGameSoundCount);
}

TEST(GameFeel, AWonLevelAsksForEachEventsSoundOnce) {
  RecordedSound sound;
  RunFixture run(run_fixture::kShortRoadWon);  // two holes, centre lane
  run.WaitForField();
  run.Tap();
  run.RunToFinish();
  run.Step(60 + 15 * 6 + 10);  // the results a second later, then fifteen bursts 100 ms apart
  run.Tap();
  EXPECT_EQ(sound.Counts(), (std::map<std::string, int>{{"tap", 2},
                                                        {"stackDropped", 2},
                                                        {"blobLanded", 12},  // levels 0 to 5, twice
                                                        {"holeCompleted", 2},
                                                        {"finishCrossed", 1},
                                                        {"jumpOff", 1},
                                                        {"firework", 15}}));
  EXPECT_FLOAT_EQ(sound.audio.LastPitch("blobLanded"), SoundBank::BlobPitch(5));
}

TEST(GameFeel, ALostLevelFallsOffWithAShakeOfThePictureAlone) {
  RecordedSound sound;
  RunFixture run(run_fixture::kShortRoadLost);  // one of two holes
  Field& field = run.WaitForField();
  run.Tap();
  run.RunToFinish();
  EXPECT_EQ(sound.audio.Count("fallOff"), 1);
  EXPECT_EQ(sound.audio.Count("jumpOff"), 0);
  EXPECT_EQ(sound.audio.Count("holeCompleted"), 1);

  engine::Camera& camera = *CameraMan::Instance()->GameCamera();
  const engine::Vec3 placed = camera.GetTransform().Position();
  const engine::Mat4 view = camera.ViewMatrix();
  run.Step(2);
  EXPECT_GT(glm::length(camera.RenderOffset()), 0.01f) << "the picture shakes";
  EXPECT_NE(camera.RenderViewMatrix(), camera.ViewMatrix());
  EXPECT_EQ(camera.GetTransform().Position(), placed) << "the machine has stopped; nothing else moves the camera";
  EXPECT_EQ(camera.ViewMatrix(), view);
  run.Step(60);
  EXPECT_EQ(camera.RenderOffset(), engine::Vec3(0.0f)) << "and settles";
  EXPECT_EQ(field.State(), Field::MyState::finishCrossed);
  run.Step(10);
  EXPECT_EQ(sound.audio.Count("firework"), 0);
}

TEST(GameFeel, LandingPiecesSquashAndComeBackToTheirOwnScaleAndPlace) {
  RecordedSound sound;
  RunFixture run(R"({ "Length": 4, "_values": [4], "SkipRows": 16 })");
  Field& field = run.WaitForField();
  run.Tap();
  while (field.GetObjectByGridPos({0, 16}) == nullptr && field.State() == Field::MyState::go) run.Step();
  engine::Ref<Blob> top(field.GetObjectByGridPos({0, 16})->GetComponent<Blob>());
  run.Step(1);
  top = field.GetObjectByGridPos({0, 16})->GetComponent<Blob>();  // the completing piece
  ASSERT_TRUE(top);
  bool squashed = false;
  engine::Vec3 landed(0.0f);
  for (int i = 0; i < 20 && !squashed; ++i) {
    run.Step();
    squashed = top->GetTransform().LocalScale().y < 0.95f;
    landed = top->GetTransform().Position();
  }
  EXPECT_TRUE(squashed);
  run.Step(40);
  EXPECT_EQ(top->GetTransform().LocalScale(), engine::Vec3(1.0f));
  EXPECT_EQ(top->GetTransform().Position(), landed) << "the squash never moves the piece";
  EXPECT_EQ(sound.audio.Count("blobLanded"), 6);
}

TEST(GameFeel, FoodEatenIsHeardAndSeen) {
  RecordedSound sound;
  RunFixture run(R"({ "Length": 60, "_values": [0], "SkipRows": 4 })");
  Field& field = run.WaitForField();
  run.Tap();
  run.Step(30);
  Burger* burger = field.Spawns().Burger.Instantiate();
  burger->SetWorksite(field);
  burger->GetTransform().SetParent(&field.GetTransform(), true);
  burger->Init({0.0f, 6.0f, field.CurrentPosition().z + 20.0f * field.BlockSize().Size().z});
  const engine::Ref<Burger> flying(burger);
  engine::SkinnedMeshRenderer& figure = *run.TheMachine()._hero->_renderer;
  const engine::Color own = figure.GetColor();
  engine::Vec3 last(0.0f);
  for (int i = 0; i < 240 && flying; ++i) {
    last = flying->GetTransform().Position();
    run.Step();
  }
  EXPECT_FLOAT_EQ(field.ExtraWeight(), 0.2f);
  EXPECT_EQ(sound.audio.Count("foodEaten"), 1);

  // Seen: a "+" pops up where it was eaten and floats away, and the character lights up.
  engine::SceneObject* pop = run.Session().GetEngine().GetScene().Find("EatenEffect");
  ASSERT_NE(pop, nullptr) << "the eaten effect";
  const engine::Ref<engine::SceneObject> popped(pop);
  EXPECT_LT(glm::distance(pop->GetTransform().Position(), last), 0.5f) << "where the burger was";
  engine::Transform* plus = pop->GetTransform().Find("Plus");
  ASSERT_NE(plus, nullptr);
  EXPECT_EQ(plus->Object().GetComponent<engine::TextMesh>()->GetText(), "+");
  const float startHeight = plus->Position().y;
  run.Step(3);
  EXPECT_NE(figure.GetColor(), own) << "he lights up";
  run.Step(12);
  EXPECT_GT(plus->Position().y, startHeight + 0.3f) << "it floats up";
  run.Step(45);
  EXPECT_FALSE(popped) << "and is gone";
  EXPECT_EQ(figure.GetColor(), own) << "his colour is his own again";
}

TEST(GameFeel, TheHoleBellClimbsAlongAStreakAndStartsAgainAfterAMiss) {
  RecordedSound sound;
  // Driven straight down the centre: two centre holes, one in the right-hand lane
  // (missed), then three more in the centre (the masks start over for the sixth).
  RunFixture run(R"({ "Length": 24, "_values": [4, 4, 16, 4, 4], "SkipRows": 4 })");
  Field& field = run.WaitForField();
  run.Tap();
  std::vector<float> pitches;
  for (int i = 0; i < 6000 && field.State() == Field::MyState::go; ++i) {
    const int before = sound.audio.Count("holeCompleted");
    run.Step();
    if (sound.audio.Count("holeCompleted") > before) pitches.push_back(sound.audio.LastPitch("holeCompleted"));
  }
  EXPECT_EQ(pitches,
            (std::vector<float>{SoundBank::StreakPitch(1), SoundBank::StreakPitch(2), SoundBank::StreakPitch(1),
                                SoundBank::StreakPitch(2), SoundBank::StreakPitch(3)}));
  ASSERT_NE(field.Object().GetComponent<FillStreak>(), nullptr);
  EXPECT_EQ(field.Object().GetComponent<FillStreak>()->Misses(), 1);
  // Up a major scale: a whole tone, then a major third; two octaves at most.
  EXPECT_NEAR(SoundBank::StreakPitch(2), 1.1225f, 1e-3f);
  EXPECT_NEAR(SoundBank::StreakPitch(3), 1.2599f, 1e-3f);
  EXPECT_FLOAT_EQ(SoundBank::StreakPitch(99), 4.0f);
  EXPECT_FLOAT_EQ(SoundBank::StreakPitch(0), 1.0f);
}

TEST(GameFeel, TheMusicLoopsOnTheGameClockAtItsOwnVolumeAndRestsWhilePaused) {
  RecordedSound sound;
  RunFixture run(R"({ "Length": 400, "_values": [0], "SkipRows": 4 })");
  run.WaitForField();
  EXPECT_EQ(sound.audio.Count("music"), 1) << "the first pass from the start";
  EXPECT_NEAR(sound.audio.LastGain("music"), 0.6f, 1e-6f) << "the scene's music volume";
  run.Step(static_cast<int>(MusicRecipe::kLoopSeconds * 60) + 2);
  EXPECT_EQ(sound.audio.Count("music"), 2) << "a pass every loop";
  run.Session().GetApp().Pause(true);
  EXPECT_TRUE(sound.audio.Paused()) << "what plays holds";
  run.Step(static_cast<int>(MusicRecipe::kLoopSeconds * 60) * 2);
  EXPECT_EQ(sound.audio.Count("music"), 2) << "no new pass in the background";
  run.Session().GetApp().Pause(false);
  run.Step(static_cast<int>(MusicRecipe::kLoopSeconds * 60) + 2);
  EXPECT_EQ(sound.audio.Count("music"), 3);
}

TEST(GameFeel, BlobPitchClimbsAMajorChordAndHoldsItsTopNote) {
  EXPECT_FLOAT_EQ(SoundBank::BlobPitch(0), 1.0f);
  EXPECT_NEAR(SoundBank::BlobPitch(2), 1.4983f, 1e-3f);  // a fifth up
  EXPECT_FLOAT_EQ(SoundBank::BlobPitch(3), 2.0f);        // an octave
  for (int level = 1; level < 7; ++level) EXPECT_GT(SoundBank::BlobPitch(level), SoundBank::BlobPitch(level - 1));
  EXPECT_FLOAT_EQ(SoundBank::BlobPitch(40), SoundBank::BlobPitch(6));
  EXPECT_FLOAT_EQ(SoundBank::BlobPitch(-3), 1.0f);
}

}  // namespace
