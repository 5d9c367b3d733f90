#!/usr/bin/env bash
# Runs a command, shows what it printed, and passes only when it exits 0 and its output
# (stdout and stderr) has a line matching PATTERN (an extended regular expression).
# ctest's PASS_REGULAR_EXPRESSION alone would ignore the exit code, and with it a
# sanitizer's report at exit.
#   run-expecting.sh PATTERN COMMAND [ARGS...]
set -uo pipefail
pattern=$1
shift
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$@" >"$out" 2>&1
code=$?
cat "$out"
if [ "$code" -ne 0 ]; then
  echo "run-expecting: exit $code" >&2
  exit 1
fi
if ! grep -Eq -- "$pattern" "$out"; then
  echo "run-expecting: no line matches: $pattern" >&2
  exit 1
fi
