#!/usr/bin/env bash
# Runs one libFuzzer target the way ctest does.
#   fuzz.sh replay TARGET DIR...    every file in the folders, once each (kept crashes, seeds)
#   fuzz.sh run TARGET SECONDS SEEDS [DICT]  fuzzes for SECONDS from the seeds, in a scratch
#                                   corpus (with a libFuzzer dictionary of tokens, if given)
# Any crash, sanitizer report, leak or hang fails it. A hang is 30 s an input: the
# slowest honest input (the longest road allowed) takes about 3 s in this build on a quiet
# machine, so a slow CI machine stays clear of the limit, and a quadratic teardown
# (184 s for that road) or a loop still trips it.
set -euo pipefail
mode=$1
target=$2
shift 2
case "$mode" in
  replay)
    files=()
    for dir in "$@"; do
      [ -d "$dir" ] || continue
      while IFS= read -r -d '' file; do files+=("$file"); done < <(find "$dir" -type f ! -name '.*' -print0 | sort -z)
    done
    echo "fuzz: replaying ${#files[@]} inputs through $(basename "$target")"
    [ ${#files[@]} -gt 0 ] || exit 0
    exec "$target" -timeout=30 -rss_limit_mb=2048 "${files[@]}"
    ;;
  run)
    seconds=$1
    seeds=$2
    dict=()
    [ $# -lt 3 ] || dict=(-dict="$3")
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    mkdir "$scratch/corpus"
    # A crash is written to $TMPDIR (libFuzzer names the file); keep it under tests/fixtures/regressions/.
    "$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=32768 -print_final_stats=1 "${dict[@]}" \
      -artifact_prefix="${TMPDIR:-/tmp}/$(basename "$target")-" "$scratch/corpus" "$seeds"
    ;;
  *)
    echo "usage: fuzz.sh replay|run TARGET ..." >&2
    exit 2
    ;;
esac
