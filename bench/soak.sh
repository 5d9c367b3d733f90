#!/usr/bin/env bash
# Soak: the bot plays many levels in one headless run while the process's resident
# memory is sampled; prints RSS at level checkpoints, then the growth from the first
# checkpoint to the last. Run it on the release build (ASan's quarantine keeps freed
# memory and grows without a leak):
#
#   bench/soak.sh [LEVELS] [ROADFILL]       defaults: 500, build/release/bin/roadfill
#
# A flat figure means no leak across level builds and teardowns.
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-500}
roadfill=${2:-build/release/bin/roadfill}
if [ ! -x "$roadfill" ]; then
  echo "soak: $roadfill is missing: cmake --preset release && cmake --build --preset release" >&2
  exit 2
fi

out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$roadfill" sim --bot --levels "$levels" --seed 1 --log-level error >"$out" &
pid=$!

checkpoints=(1 10 50 100 200 500 1000 2000 5000 10000)
next=0
first_rss=""
last_rss=""
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || true; }
while kill -0 "$pid" 2>/dev/null; do
  done_levels=$(grep -c '"outcome"' "$out" || true)
  while [ "$next" -lt "${#checkpoints[@]}" ] && [ "${checkpoints[$next]}" -le "$done_levels" ] &&
        [ "${checkpoints[$next]}" -le "$levels" ]; do
    rss=$(rss_kb "$pid")
    [ -n "$rss" ] || break
    awk -v n="${checkpoints[$next]}" -v kb="$rss" 'BEGIN { printf "soak: after %5d levels  RSS %6.1f MB\n", n, kb / 1024 }'
    [ -n "$first_rss" ] || first_rss=$rss
    last_rss=$rss
    next=$((next + 1))
  done
  sleep 0.2
done
wait "$pid" || { echo "soak: the run failed (exit $?)" >&2; exit 1; }
won=$(grep -c '"won"' "$out" || true)
total=$(grep -c '"outcome"' "$out" || true)
echo "soak: $total levels played, $won won"
if [ -n "$first_rss" ] && [ -n "$last_rss" ]; then
  awk -v a="$first_rss" -v b="$last_rss" \
    'BEGIN { printf "soak: RSS growth from the first checkpoint to the last: %+.1f MB\n", (b - a) / 1024 }'
fi
