#!/usr/bin/env bash
# Builds the web game with the web preset (Debian's emscripten), Bullet for wasm first
# if it is not built yet, and the native roadfill (release preset) first, up to date: it
# packs the content and draws the web app's icons. Prints the outputs' paths with their raw and gzip sizes.
#   scripts/build-web.sh [--quiet] [--store-link URL]
#     --quiet             the paths only
#     --store-link URL    the store page the playable ad's button opens (http or https);
#                         without it, the placeholder https://example.com/roadfill-store-link-not-set
# ROADFILL_NATIVE=path/to/roadfill in the environment names the native command to use
# (as it is: CTest passes its own).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
quiet=
store_link=(-UROADFILL_STORE_LINK)  # back to the placeholder unless one is given
while [ $# -gt 0 ]; do
  case "$1" in
    --quiet) quiet=yes ;;
    --store-link) store_link=("-DROADFILL_STORE_LINK=${2:?build-web: --store-link needs a URL}"); shift ;;
    *) echo "build-web: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
"$root/scripts/setup-web-bullet.sh"
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
native=${ROADFILL_NATIVE:-$root/build/release/bin/roadfill}
if [ -z "${ROADFILL_NATIVE:-}" ]; then
  # This tree's roadfill, up to date: it packs the content and draws the app's icons.
  [ -x "$native" ] || echo "build-web: building the native roadfill, which packs the content and draws the web app's icons"
  [ -f "$root/build/release/CMakeCache.txt" ] || cmake --preset release >/dev/null
  if ! built=$(cmake --build --preset release -j "$jobs" --target roadfill 2>&1); then
    echo "$built" >&2
    exit 1
  fi
fi
cmake --preset web -DROADFILL_NATIVE_ROADFILL="$native" "${store_link[@]}" >/dev/null
cmake --build --preset web -j "$jobs"
page=$root/build/web/page
for file in roadfill.html roadfill.js roadfill.wasm roadfill.data roadfill-sw.js roadfill.webmanifest \
            icon-192.png icon-512.png roadfill-single.html roadfill-ad.html; do
  if [ -n "$quiet" ]; then
    echo "$page/$file"
  else
    printf '%-48s %9d bytes, %8d gzip\n' "$page/$file" "$(stat -c %s "$page/$file")" "$(gzip -9c "$page/$file" | wc -c)"
  fi
done
