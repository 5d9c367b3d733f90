#!/usr/bin/env bash
# Runs the browser tests (tests/browser) on the built web page: Playwright driving
# Debian's Chromium as a phone. Screenshots go to build/web/browser-artifacts.
#   scripts/run-browser-tests.sh [TEST_NAME_WORD...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-browser-tests.sh"
exec node "$root/tests/browser/web.test.js" "$root/build/web/page" "$root/build/web/browser-artifacts" "$@"
