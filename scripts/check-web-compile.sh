#!/usr/bin/env bash
# Compiles the engine core and the game framework with the web toolchain (em++),
# object files only: proves the shared code builds against emscripten's libc++.
# Usage: check-web-compile.sh OUT_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/web-compile-check}
mkdir -p "$out/include" "$out/obj"
export NODE_PATH=/usr/share/nodejs

# Header-only dependencies, without the rest of the native /usr/include.
ln -sfn /usr/include/glm "$out/include/glm"
ln -sfn /usr/include/nlohmann "$out/include/nlohmann"

mapfile -t sources < <(cd "$root" && find src/engine src/framework -name '*.cpp' \
  -not -path 'src/engine/backend/*' -not -path 'src/engine/physics/*' | sort)
compile_one() {
  local src=$1
  em++ -std=c++20 -O0 -Wall -Wextra -Werror -Wno-deprecated-experimental-coroutine -I"$root/src" \
    -isystem "$out/include" -c "$root/$src" -o "$out/obj/$(echo "$src" | tr '/' '_').o"
}
export -f compile_one
export root out
# One em++ per file, as many at once as there are cores; any failure fails the check.
printf '%s\n' "${sources[@]}" | xargs -P "$(nproc 2>/dev/null || echo 2)" -I{} bash -c 'compile_one "$1"' _ {}
echo "web toolchain: ${#sources[@]} files compiled"
