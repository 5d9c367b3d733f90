#!/usr/bin/env bash
# Installs everything the build and the tests need: Debian packages, Bullet built for
# the web (from Debian's source package) and the browser-test npm packages. Idempotent:
# when all is there it installs nothing and makes no network call.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang
  libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev nlohmann-json3-dev libbullet-dev uuid-dev libopenal-dev
  emscripten nodejs dpkg-dev chromium
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libgbm1 libglfw3-dev xvfb xauth
  libstb-dev fonts-dejavu-core clang-format
)

# shellcheck source=lib/apt.sh
. "$root/scripts/lib/apt.sh"

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
# Debian's nodejs comes without npm; some node builds bundle it.
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  apt_retry "${as_root[@]}" apt-get update -qq
  apt_retry "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Bullet for the web build: LinearMath, BulletCollision and BulletDynamics compiled with
# emscripten from Debian's source package, once, into build/third_party.
"$root/scripts/setup-web-bullet.sh"

# The browser tests' npm packages, exactly as the lock file pins them.
"$root/scripts/setup-browser-tests.sh"
