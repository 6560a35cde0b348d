#!/usr/bin/env bash
# Runs every benchmark program in the given folder (the build's bin/), one after another.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 <folder of the benchmark programs>" >&2
  exit 2
fi

# The chart benchmark times two peers beside the window; a missing peer is reported
# by the benchmark, which then times the window alone.
"$(dirname "$0")/install-deps.sh" bench-peers || true

status=0
found=0
for program in "$1"/*_bench; do
  [ -x "$program" ] || continue
  found=1
  echo "== $(basename "$program")"
  "$program" || status=1
done
if [ "$found" -eq 0 ]; then
  echo "no benchmark programs (*_bench) in $1" >&2
  exit 1
fi
exit "$status"
