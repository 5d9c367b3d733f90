#!/usr/bin/env bash
# Runs the browser tests (tests/browser) on the built web page: Playwright driving
# Debian's Chromium as a phone. Screenshots go to build/web/browser-artifacts.
#   scripts/run-browser-tests.sh [--screenshots] [TEST_NAME_WORD...]
# --screenshots: once every test chosen has passed, the phone pictures of the start
# prompt, the steering and the results screen are copied to docs/screenshots/web-phone-*.png,
# the installed app's start to web-app-start.png and the playable ad's end panel with its
# store button to web-ad-end-panel.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
screenshots=
if [ "${1:-}" = "--screenshots" ]; then
  screenshots=yes
  shift
fi
artifacts=$root/build/web/browser-artifacts
"$root/scripts/setup-browser-tests.sh"
mkdir -p "$artifacts"
started=$(mktemp)
trap 'rm -f "$started"' EXIT
node "$root/tests/browser/web.test.js" "$root/build/web/page" "$artifacts" "$@"
[ -z "$screenshots" ] && exit 0

# A picture this run took (390 x 844 CSS pixels) -> the one in docs/screenshots.
copy_shot() {
  if [ ! "$artifacts/$1.png" -nt "$started" ]; then
    echo "run-browser-tests: this run took no $1.png (was its test left out?); docs/screenshots/$2.png kept" >&2
    return 1
  fi
  cp "$artifacts/$1.png" "$root/docs/screenshots/$2.png"
  echo "docs/screenshots/$2.png"
}
status=0
copy_shot 01-loaded web-phone-start || status=1
copy_shot 03-dragged-right web-phone-steering || status=1
copy_shot 07-level-completed web-phone-level-completed || status=1
copy_shot app-start web-app-start || status=1
copy_shot ad-end-panel web-ad-end-panel || status=1
exit $status
