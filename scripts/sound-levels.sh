#!/usr/bin/env bash
# Measures the game's sounds as the game mixes them: the bot plays the first ten levels
# (food flies from level 3) with roadfill sim --audio-out, once with every sound and
# once per sound alone (--audio-only); the fall-off comes from a run the bot loses (it
# only taps: level 3 is lost). Each mix's peak and loudness are printed
# (scripts/lib/loudness.py, BS.1770 loudness). docs/sound.md states the figures.
#   scripts/sound-levels.sh            (release build first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
roadfill=$root/build/release/bin/roadfill
if [ ! -x "$roadfill" ]; then
  echo "sound-levels: no $roadfill; build it first: cmake --preset release && cmake --build --preset release" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { "$roadfill" sim --bot --levels 10 --seed 1 --log-level error --content "$root/content" "$@" >/dev/null; }
run --audio-out "$work/whole_mix.wav"
files=("$work/whole_mix.wav")
for sound in music stackDropped blobLanded holeCompleted foodEaten finishCrossed jumpOff firework coinTick tap; do
  run --audio-out "$work/$sound.wav" --audio-only "$sound"
  files+=("$work/$sound.wav")
done
"$roadfill" sim --bot --bot-taps-only --levels 3 --seed 1 --log-level error --content "$root/content" \
  --audio-out "$work/fallOff.wav" --audio-only fallOff >/dev/null
files+=("$work/fallOff.wav")
/usr/bin/python3 "$root/scripts/lib/loudness.py" "${files[@]}"
