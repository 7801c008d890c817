#!/usr/bin/env bash
# Idle processor use of a program waiting for input in a real window: the screen harness under
# a virtual X display, left alone for a number of seconds, its user and system time read from
# /proc. The aim is below 2 % of one core.
#   bench/idle_cpu.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$1 seconds=${2:-10}
harness=$build/tests/e2e/screen_harness
[ -x "$harness" ] || { echo "build the tests first: $harness is missing" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  harness=$1 dir=$2 seconds=$3
  "$harness" --drive "C=$dir" --scale 1 18 &
  pid=$!
  sleep 2  # let it start and settle
  hz=$(getconf CLK_TCK)
  read -r -a before < "/proc/$pid/stat"
  sleep "$seconds"
  read -r -a after < "/proc/$pid/stat"
  kill "$pid"
  used=$(( (after[13] + after[14]) - (before[13] + before[14]) ))
  awk -v used="$used" -v hz="$hz" -v s="$seconds" "BEGIN {
    pct = 100 * used / hz / s
    printf \"idle CPU over %d s: %.2f %% of one core (aim below 2 %%)\n\", s, pct
    exit pct < 2 ? 0 : 1 }"
' bash "$harness" "$tmp" "$seconds"
