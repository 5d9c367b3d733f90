#!/bin/bash
# Writes docs/levels.md: every shipped level's idea (its file's comment), length (seconds
# from the tap to the finish), the human model's win rate and mean progress at 60 fps,
# and the perfect bot's progress at 60 and at 10 fps. Rerun it after changing a level:
#   scripts/level-table.sh [TRIALS (50)] [SEED (1)]   (LEVEL_TABLE_JOBS=N runs N at a time; 4)
# Needs the release build (cmake --preset release && cmake --build --preset release).
set -euo pipefail
cd "$(dirname "$0")/.."
trials=${1:-50}
seed=${2:-1}
sim=build/release/bin/roadfill
[ -x "$sim" ] || { echo "level-table: build $sim first" >&2; exit 1; }
levels=$(ls content/levels/level*.json | wc -l)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One process a level and player, four at a time (each prints one JSON line).
for level in $(seq 1 "$levels"); do
  echo "human 0.0166666666666667 $trials $level"
  echo "bot 0.0166666666666667 1 $level"
  echo "bot 0.1 1 $level"
done | xargs -P"${LEVEL_TABLE_JOBS:-4}" -L1 sh -c '"$0" sim --player "$1" --dt "$2" --trials "$3" --levels "$4" --first-level "$4" --seed '"$seed"' \
  --log-level error > '"$out"'/"$1-$2-$4".json' "$sim"

/usr/bin/env python3 - "$out" "$levels" "$trials" "$seed" > docs/levels.md <<'PY'
import json, sys, pathlib
out, levels, trials, seed = pathlib.Path(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
def read(name):
    return json.loads((out / name).read_text())
print("# The levels\n")
print("Written by `scripts/level-table.sh " + trials + " " + seed + "`; rerun it after changing a level. "
      "Each level's idea is its file's comment (content/levels/). Length is the seconds from the tap that "
      "starts the run to the finish. The human model (`roadfill sim --player human`, docs/run.md) plays each "
      "level " + trials + " times at 60 fps, every trial a fresh game; the perfect bot (`--player bot`) plays "
      "it once at 60 and once at 10 fps.\n")
print("| level | idea | length | human win rate | human progress | bot progress 60 fps | bot progress 10 fps |")
print("| --- | --- | --- | --- | --- | --- | --- |")
for level in range(1, levels + 1):
    idea = json.loads(pathlib.Path(f"content/levels/level{level:02d}.json").read_text()).get("comment", "")
    human = read(f"human-0.0166666666666667-{level}.json")
    bot60 = read(f"bot-0.0166666666666667-{level}.json")
    bot10 = read(f"bot-0.1-{level}.json")
    def bot(b):
        return f"{b['meanProgress']:.2f}" + ("" if b["won"] == b["trials"] else " (lost)")
    print(f"| {level} | {idea} | {human['meanSeconds']:.1f} s | {100 * human['winRate']:.0f} % | "
          f"{human['meanProgress']:.2f} | {bot(bot60)} | {bot(bot10)} |")
PY
echo "level-table: wrote docs/levels.md ($levels levels, $trials trials each)"
