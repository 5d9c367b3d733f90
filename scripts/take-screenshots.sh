#!/usr/bin/env bash
# Takes the game's pictures for the docs with the release build, drawn by the game
# itself offscreen (roadfill sim --render, EGL: no window or display needed), at a
# phone's 390 x 844, into docs/screenshots/ (or the folder given). Every run is seeded,
# so the same build and content give the same pictures; the frames were picked by
# looking (docs/rendering.md lists the pictures).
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

# The start prompt, with nobody tapping it.
timed "start_prompt" --render "${common[@]}" --screenshot "$out/start_prompt.png" --at-frame 60

# The bot plays on to level 3, whose holes lie in three columns: mid-run with its finger
# on the joystick, the dropper filling a hole beside the machine, and the pink marker
# of the cell being filled under the dropper in the left, centre and right columns
# (in the centre it shows through the character). On level 10 a burger flies into the
# dropper's hopper and is eaten: a "+" pops and the character lights up.
timed "run, hole, markers, burger" --render --bot "${common[@]}" \
  --screenshot "$out/run_joystick_held.png" --at-frame 1870 \
  --screenshot "$out/marker_column_left.png" --at-frame 1900 \
  --screenshot "$out/hole_filling.png" --at-frame 1928 \
  --screenshot "$out/marker_column_centre.png" --at-frame 1960 \
  --screenshot "$out/marker_column_right.png" --at-frame 2000 \
  --screenshot "$out/burger_in_hopper.png" --at-frame 9169 \
  --screenshot "$out/burger_eaten.png" --at-frame 9178

# The end panels stay up until a tap, and the bot taps them at once: its input is
# recorded up to the level's finish and played back from there, so nobody taps.
# A win: the bot plays level 1; the panel, its button and the fireworks 3.1 s on.
timed "won (record)" --bot "${common[@]}" --levels 1 --record "$work/won.jsonl"
won=$(( $(end_frame "$work/won.jsonl") + 187 ))
timed "won_results" --render "${common[@]}" --replay "$work/won.jsonl" --frames "$won" \
  --screenshot "$out/won_results.png" --at-frame "$won"
# A loss: the bot only taps, which wins levels 1 and 2 (their holes are in the centre)
# and loses level 3: the character tumbling off the machine 2/3 s after the finish, then
# the failure panel with its button and its line of what happened 3.1 s after it (he
# lies at the machine's front, the dropper parked at the boom's end).
timed "lost (record)" --bot --bot-taps-only "${common[@]}" --levels 3 --record "$work/lost.jsonl"
finish=$(end_frame "$work/lost.jsonl")
lost=$(( finish + 185 ))
timed "lost_falling, lost_failure" --render "${common[@]}" --replay "$work/lost.jsonl" --frames "$lost" \
  --screenshot "$out/lost_falling.png" --at-frame $(( finish + 40 )) \
  --screenshot "$out/lost_failure.png" --at-frame "$lost"

for name in start_prompt run_joystick_held hole_filling marker_column_left marker_column_centre \
  marker_column_right burger_in_hopper burger_eaten won_results lost_falling lost_failure; do
  printf '%-34s %6d bytes\n' "$out/$name.png" "$(stat -c %s "$out/$name.png")"
done
