#!/usr/bin/env bash
# Installs the browser tests' npm packages (tests/browser) exactly as package-lock.json
# pins them. Does nothing, and makes no network call, when they are installed already.
set -euo pipefail
dir=$(cd "$(dirname "$0")/../tests/browser" && pwd)
installed=$(node -p "try { require('$dir/node_modules/playwright-core/package.json').version } catch (e) { '' }")
pinned=$(node -p "require('$dir/package-lock.json').packages['node_modules/playwright-core'].version")
[ "$installed" = "$pinned" ] && exit 0
echo "setup: installing playwright-core $pinned for the browser tests"
# --prefer-offline: npm's cache first, the registry only for what it lacks.
(cd "$dir" && npm ci --prefer-offline --no-audit --no-fund --loglevel=error)
