#!/usr/bin/env bash
# Builds the web game with the web preset (Debian's emscripten), Bullet for wasm first
# if it is not built yet. Prints the outputs' paths with their raw and gzip sizes.
#   scripts/build-web.sh [--quiet]     --quiet: the paths only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
quiet=${1:-}
"$root/scripts/setup-web-bullet.sh"
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
page=$root/build/web/page
for file in roadfill.html roadfill.js roadfill.wasm roadfill.data roadfill-single.html; do
  if [ "$quiet" = "--quiet" ]; then
    echo "$page/$file"
  else
    printf '%-48s %9d bytes, %8d gzip\n' "$page/$file" "$(stat -c %s "$page/$file")" "$(gzip -9c "$page/$file" | wc -c)"
  fi
done
