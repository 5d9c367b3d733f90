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
  -not -path 'src/engine/backend/desktop/*' -not -path 'src/engine/backend/headless/*' \
  -not -path 'src/engine/physics/*' | sort)
for src in "${sources[@]}"; do
  obj="$out/obj/$(echo "$src" | tr '/' '_').o"
  em++ -std=c++20 -O0 -Wall -Wextra -Werror -Wno-deprecated-experimental-coroutine -I"$root/src" -isystem "$out/include" -c "$root/$src" -o "$obj"
done
echo "web toolchain: ${#sources[@]} files compiled"
