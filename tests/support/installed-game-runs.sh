#!/usr/bin/env bash
# roadfill and roadfill-desktop started from a folder far from the source tree find
# their content beside them: in the build tree, and after `cmake --install` into a
# fresh prefix (what a player gets). --content still names another tree.
#   installed-game-runs.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"  # no content/ here or above
for bin in "$build/bin" "$scratch/prefix/bin"; do
  echo "installed-game-runs: $bin"
  "$bin/roadfill" sim --frames 30 --log-level error
  "$bin/roadfill" lint "$scratch/prefix/share/roadfill/content/scene.json"
  "$bin/roadfill-desktop" --offscreen --frames 5 --size 64x64 --settings-dir "$scratch/settings"
done
# --content still wins: an empty folder is refused.
mkdir "$scratch/empty"
if "$scratch/prefix/bin/roadfill" sim --frames 1 --content "$scratch/empty" 2>/dev/null; then
  echo "installed-game-runs: --content was not used" >&2
  exit 1
fi
echo "installed-game-runs: ok"
