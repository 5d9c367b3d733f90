#!/usr/bin/env bash
# Builds Bullet (LinearMath, BulletCollision, BulletDynamics) for the web toolchain from
# Debian's source package. Nothing third-party is committed: the source and the wasm
# libraries live under build/third_party. Does nothing when the libraries are there, built
# with the flags below.
#   build/third_party/bullet-src    the unpacked source package
#   build/third_party/bullet-web    the emscripten build; its .a files are what the web preset links
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=$root/build/third_party
stamp=$cache/bullet-web/.built
# Bullet is the physics step's code: built for speed, as the game's hot code is
# (cmake/WebCodeSpeed.cmake). The stamp holds the flags, so a change builds it again.
flags="-O2 -flto"  # -flto: linked with the game's code at link time (ROADFILL_WEB_LTO)
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$flags" ] && exit 0

# shellcheck source=lib/apt.sh
. "$root/scripts/lib/apt.sh"

# The source-package index: its own file, with the same archives as the binary ones.
deb_src=/etc/apt/sources.list.d/roadfill-deb-src.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ /etc/apt/sources.list; then
  echo "setup: adding Debian's source-package index ($deb_src)"
  sed 's/^Types:.*$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
    "${as_root[@]}" tee "$deb_src" >/dev/null
  apt_retry "${as_root[@]}" apt-get update -qq
fi

mkdir -p "$cache"
# An unpacked source is kept: build/third_party/bullet-src/bullet-<version>/CMakeLists.txt.
src=$(find "$cache" -maxdepth 3 -name CMakeLists.txt -path '*/bullet-src/*' -printf '%h\n' 2>/dev/null | head -n1)
if [ -z "$src" ]; then
  echo "setup: fetching Bullet's Debian source package"
  download=$(mktemp -d "$cache/bullet-download.XXXXXX")
  if ! (cd "$download" && apt_retry apt-get source -qq bullet >/dev/null); then
    # The index may predate the deb-src entry.
    apt_retry "${as_root[@]}" apt-get update -qq
    (cd "$download" && apt_retry apt-get source -qq bullet >/dev/null)
  fi
  unpacked=$(find "$download" -mindepth 1 -maxdepth 1 -type d | head -n1)
  rm -rf "$cache/bullet-src"
  mkdir -p "$cache/bullet-src"
  mv "$unpacked" "$cache/bullet-src/"
  rm -rf "$download"
  src=$(find "$cache/bullet-src" -mindepth 1 -maxdepth 1 -type d | head -n1)
fi

echo "setup: building Bullet for the web (emscripten)"
export NODE_PATH=/usr/share/nodejs
out=$cache/bullet-web
log=$cache/bullet-web.log
rm -rf "$out"
# One optimisation flag only: em++ given two (MinSizeRel's -Os after -Oz) keeps the
# smaller's, whatever comes last.
emcmake cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="$flags -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="$flags -DNDEBUG" \
  -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
  -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF -DBUILD_EGL=OFF \
  -DINSTALL_LIBS=OFF -DINSTALL_CMAKE_FILES=OFF >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
cmake --build "$out" -j "$jobs" --target LinearMath BulletCollision BulletDynamics >>"$log" 2>&1 ||
  { cat "$log" >&2; exit 1; }
# Where the web preset finds the headers and libraries, whatever the package's folder name.
ln -sfn "$src/src" "$out/include"
echo "$flags" >"$stamp"
echo "setup: Bullet for the web is in $out"
