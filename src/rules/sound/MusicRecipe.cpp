#include "rules/sound/MusicRecipe.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "rules/sound/Synth.h"

namespace {

using Tone = Synth::Tone;
using Noise = Synth::Noise;
using Wave = Synth::Wave;

constexpr float kBeat = 0.5f;  // 120 beats a minute, four a bar

float Hz(int midiNote) { return 440.0f * std::exp2(static_cast<float>(midiNote - 69) / 12.0f); }

// The loop plays the same notes again and again (a kick eight times, each bar's
// arpeggio its four notes twice, the hi-hat's four bursts every bar): each is worked
// out once and added wherever it plays, which gives the same samples as working it out
// each time (a note's samples do not depend on when it starts) for half the work.
class Score {
 public:
  explicit Score(std::vector<float>& clip) : clip_(clip) {}

  void Add(const Tone& tone) { Synth::AddAt(clip_, tone.start, Samples(tones_, tone)); }
  void Add(const Noise& noise) { Synth::AddAt(clip_, noise.start, Samples(noises_, noise)); }

 private:
  template <class Note>
  struct Made {
    Note note;
    std::vector<float> samples;
  };

  // The same note but for when it starts: every other field shapes its samples.
  template <class Note>
  static bool Same(Note a, const Note& b) {
    a.start = b.start;
    return a == b;
  }
  template <class Note>
  static const std::vector<float>& Samples(std::vector<Made<Note>>& made, const Note& note) {
    for (const Made<Note>& m : made)
      if (Same(m.note, note)) return m.samples;
    return made.push_back({note, Synth::Render(note)}), made.back().samples;
  }

  std::vector<float>& clip_;
  std::vector<Made<Tone>> tones_;
  std::vector<Made<Noise>> noises_;
};

struct Chord {
  int root;  // the MIDI note of the chord's root in the third octave
  bool minor;
};
constexpr std::array<Chord, 4> kBars = {{{48, false}, {45, true}, {41, false}, {43, false}}};

// A soft kick on beats one and three: a sine falling from 110 to 45 Hz.
void Kick(Score& clip, float at) {
  clip.Add(Tone{.start = at, .seconds = 0.18f, .hz = 110.0f, .hzEnd = 45.0f, .gain = 0.55f, .decay = 0.06f});
}

// The bass: the root on the beat, bouncing up an octave on the and of two and four.
void Bass(Score& clip, float bar, int root) {
  for (const auto& [beat, octave] : {std::pair{0.0f, 0}, std::pair{1.5f, 12}, std::pair{2.0f, 0}, std::pair{3.5f, 12}})
    clip.Add(Tone{.start = bar + beat * kBeat,
                  .seconds = 0.4f,
                  .hz = Hz(root - 12 + octave),
                  .gain = 0.5f,
                  .attack = 0.006f,
                  .decay = 0.18f,
                  .wave = Wave::triangle});
}

// A plucked arpeggio in eighths over the chord, an octave above the root.
void Arpeggio(Score& clip, float bar, const Chord& chord) {
  const int third = chord.minor ? 3 : 4;
  const std::array<int, 8> pattern = {0, third, 7, 12, 7, third, 7, 12};
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const float at = bar + static_cast<float>(i) * kBeat * 0.5f;
    const float hz = Hz(chord.root + 12 + pattern[i]);
    const float accent = i % 2 == 0 ? 1.0f : 0.75f;
    clip.Add(Tone{.start = at, .seconds = 0.3f, .hz = hz, .gain = 0.3f * accent, .attack = 0.003f, .decay = 0.1f});
    clip.Add(Tone{.start = at, .seconds = 0.1f, .hz = hz * 2.0f, .gain = 0.08f * accent, .decay = 0.03f});
  }
}

// A light closed hi-hat on every off-beat.
void HiHat(Score& clip, float bar) {
  for (int beat = 0; beat < 4; ++beat)
    clip.Add(Noise{.start = bar + (static_cast<float>(beat) + 0.5f) * kBeat,
                   .seconds = 0.06f,
                   .gain = 0.12f,
                   .cutoffHz = 7000.0f,
                   .decay = 0.015f,
                   .seed = static_cast<std::uint32_t>(11 + beat)});
}

}  // namespace

std::vector<float> MusicRecipe::Make() {
  std::vector<float> clip = Synth::Silence(static_cast<float>(kLoopSeconds));
  Score score(clip);
  for (std::size_t i = 0; i < kBars.size(); ++i) {
    const float bar = static_cast<float>(i) * 4.0f * kBeat;
    Kick(score, bar);
    Kick(score, bar + 2.0f * kBeat);
    Bass(score, bar, kBars[i].root);
    Arpeggio(score, bar, kBars[i]);
    HiHat(score, bar);
  }
  Synth::Finish(clip, 0.7f);
  return clip;
}
