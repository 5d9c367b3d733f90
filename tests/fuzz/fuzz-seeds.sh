#!/usr/bin/env bash
# Writes the content fuzzer's seeds into OUT: each shipped content file and each
# bad-content fixture, behind a first line naming the template it stands for
# (content_fuzzer.cpp describes the input).
#   tests/fuzz/fuzz-seeds.sh REPO OUT
set -euo pipefail
repo=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
seed() {  # NAME FILE
  { printf '%s\n' "$1"; cat "$2"; } >"$out/$(basename "$(dirname "$2")")_$(basename "$2")"
}
seed scene "$repo/content/scene.json"
for file in "$repo"/content/templates/*.json "$repo"/content/levels/*.json \
            "$repo"/tests/fixtures/content/base/templates/*.json "$repo"/tests/fixtures/content/base/levels/*.json \
            "$repo"/tests/fixtures/content/broken/*.json "$repo"/tests/fixtures/content/broken_tree/levels/*.json; do
  seed "$(basename "$file" .json)" "$file"
done
echo "fuzz-seeds: $(ls "$out" | wc -l) seeds in $out"
