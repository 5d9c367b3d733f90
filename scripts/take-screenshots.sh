#!/usr/bin/env bash
# Takes the game's pictures for the docs with the release build, drawn by the game
# itself offscreen (roadfill sim --render, EGL: no window or display needed), at a
# phone's 390 x 844, into docs/screenshots/ (or the folder given). Every run is seeded,
# so the same build and content give the same pictures; each picture's frame is found
# from the run itself (a level's start, its finish), plus frames picked by looking
# (docs/rendering.md lists the pictures).
#   scripts/take-screenshots.sh [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
roadfill=$root/build/release/bin/roadfill
if [ ! -x "$roadfill" ]; then
  echo "take-screenshots: no $roadfill; build it first: cmake --preset release && cmake --build --preset release" >&2
  exit 1
fi
out=${1:-$root/docs/screenshots}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
common=(--content "$root/content" --size 390x844 --seed 1 --log-level error)

# Runs roadfill sim quietly and prints how long the run took.
timed() {
  local label=$1
  shift
  local start end
  start=$(date +%s%N)
  "$roadfill" sim "$@" >"$work/out" || { cat "$work/out" >&2; exit 1; }
  end=$(date +%s%N)
  printf '%-34s %6d ms\n' "$label" $(( (end - start) / 1000000 ))
}
# The frame a recorded input ends at: its last line, {"frame":N,...,"end":true}.
end_frame() { sed -n 's/^{"frame":\([0-9]*\),.*"end":true}$/\1/p' "$1"; }

# The frame of the K-th tap on the screen's middle in a recorded run of the bot: the
# start prompt's (K = 1), then each end panel's, which starts the next level. So level
# K's run starts at the K-th tap, and a moment of level K is that tap plus the frames
# into the level it comes at: a change to an earlier level moves the tap, not the moment.
level_start() {
  grep -o '^{"frame":[0-9]*,"touches":\[\[1,195.0,422.0\]\]}' "$2" | sed -n "$1s/^{\"frame\":\([0-9]*\),.*/\1/p"
}

# The start prompt, with nobody tapping it.
timed "start_prompt" --render "${common[@]}" --screenshot "$out/start_prompt.png" --at-frame 60

# The bot plays levels 1 to 3 (their holes lie in the centre column, the right one and
# the left one): mid-run on level 3 with its finger on the joystick and a filled hole
# behind, the dropper's blobs falling into a hole beside the machine, the pink marker
# of the cell being filled under the dropper in each column (in the centre it shows
# through the character), and on level 3 a burger meeting the character's hard hat and
# eaten: a "+" pops and he lights up. The frames into each level were picked by looking.
timed "levels 1 to 3 (record)" --bot "${common[@]}" --levels 3 --record "$work/three.jsonl"
one=$(level_start 1 "$work/three.jsonl")
two=$(level_start 2 "$work/three.jsonl")
three=$(level_start 3 "$work/three.jsonl")
if [ -z "$one" ] || [ -z "$two" ] || [ -z "$three" ]; then
  echo "take-screenshots: the bot's run has no three taps on the screen's middle" >&2
  exit 1
fi
timed "run, hole, markers, burger" --render --bot "${common[@]}" \
  --screenshot "$out/marker_column_centre.png" --at-frame $(( one + 296 )) \
  --screenshot "$out/marker_column_right.png" --at-frame $(( two + 300 )) \
  --screenshot "$out/marker_column_left.png" --at-frame $(( three + 161 )) \
  --screenshot "$out/hole_filling.png" --at-frame $(( three + 191 )) \
  --screenshot "$out/run_joystick_held.png" --at-frame $(( three + 236 )) \
  --screenshot "$out/burger_at_head.png" --at-frame $(( three + 659 )) \
  --screenshot "$out/burger_eaten.png" --at-frame $(( three + 667 ))

# A level change, frame by frame: the results panel of level 1 the frame before the
# bot's tap, the cover over the frames with no road, the cover fading off level 2.
strip_frames=(-1 0 2 3 4 6 8 10 12 14 16 19)
strip_args=()
for at in "${strip_frames[@]}"; do
  strip_args+=(--screenshot "$work/change_$(( at + 1 )).png" --at-frame $(( two + at )))
done
timed "level change" --render --bot "${common[@]}" "${strip_args[@]}"
if command -v montage >/dev/null; then
  strip=()
  for at in "${strip_frames[@]}"; do strip+=("$work/change_$(( at + 1 )).png"); done
  montage "${strip[@]}" -tile "${#strip[@]}x1" -geometry 130x281+2+0 -depth 8 "$out/level_change_strip.png"
else
  echo "take-screenshots: no montage (ImageMagick): level_change_strip.png left as it was" >&2
fi

# The end panels stay up until a tap, and the bot taps them at once: its input is
# recorded up to the level's finish and played back from there, so nobody taps.
# A win: the bot plays level 1; the panel, its button and the fireworks 3.1 s on.
timed "won (record)" --bot "${common[@]}" --levels 1 --record "$work/won.jsonl"
won=$(( $(end_frame "$work/won.jsonl") + 187 ))
timed "won_results" --render "${common[@]}" --replay "$work/won.jsonl" --frames "$won" \
  --screenshot "$out/won_results.png" --at-frame "$won"
# A loss: the bot only taps, which wins level 1 (its holes are in the centre) and loses
# level 2. Its finger stays down from the tap on, as a player's may: the failure panel
# 3.1 s after the finish, with its button and its line of what happened, is drawn over
# the joystick under that finger (he lies at the machine's front, the dropper parked at
# the boom's end). The character tumbling off the machine 3/4 s after the finish is
# taken with the finger lifted at the finish, so the joystick leaves him in view.
timed "lost (record)" --bot --bot-taps-only "${common[@]}" --levels 2 --record "$work/lost.jsonl"
finish=$(end_frame "$work/lost.jsonl")
sed 's/^{"frame":\([0-9]*\),"touches":\[.*\],"end":true}$/{"frame":\1,"touches":[],"end":true}/' \
  "$work/lost.jsonl" >"$work/lost_lifted.jsonl"
timed "lost_falling" --render "${common[@]}" --replay "$work/lost_lifted.jsonl" \
  --screenshot "$out/lost_falling.png" --at-frame $(( finish + 45 ))
timed "lost_failure" --render "${common[@]}" --replay "$work/lost.jsonl" \
  --screenshot "$out/lost_failure.png" --at-frame $(( finish + 185 ))

for name in start_prompt run_joystick_held hole_filling marker_column_left marker_column_centre \
  marker_column_right burger_at_head burger_eaten level_change_strip won_results lost_falling lost_failure; do
  printf '%-34s %6d bytes\n' "$out/$name.png" "$(stat -c %s "$out/$name.png")"
done
