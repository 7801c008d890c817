#!/usr/bin/env bash
# Idle processor use of programs waiting for input in a real window under a virtual X display,
# left alone for a number of seconds, their user and system time read from /proc: the screen
# harness, and the drawing program at its main menu (an installed configuration on drive C:, past
# the title screen with one real key). The aim is below 2 % of one core for each.
#   bench/idle_cpu.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$1 seconds=${2:-10}
harness=$build/tests/e2e/screen_harness
tracelin=$build/bin/tracelin
for program in "$harness" "$tracelin"; do
  [ -x "$program" ] || { echo "build the tests first: $program is missing" >&2; exit 1; }
done
here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../tests/e2e/x_display.sh
. "$here/tests/e2e/x_display.sh"
x_display_start -screen 0 1024x768x24
tmp=$(mktemp -d)
trap 'x_display_stop; rm -rf "$tmp"' EXIT
mkdir -p "$tmp/harness" "$tmp/c"
cp "$here/tests/fixtures/config/adapter1/TRACELIN.CFG" "$tmp/c/"
# The dummy driver by default; SDL_AUDIODRIVER=disk (SDL_DISKAUDIOFILE=/dev/null) stands in for a
# sound card where there is none, a device that takes samples all the time it is open.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
hz=$(getconf CLK_TCK)
status=0
measure() {  # name pid
  local -a before after
  read -r -a before < "/proc/$2/stat"
  sleep "$seconds"
  read -r -a after < "/proc/$2/stat"
  local used=$(( (after[13] + after[14]) - (before[13] + before[14]) ))
  # SDL names the thread of an open audio device SDLAudio...
  local audio
  audio=$(cat "/proc/$2"/task/*/comm 2>/dev/null | grep -c "^SDLAudio" || true)
  awk -v name="$1" -v used="$used" -v hz="$hz" -v s="$seconds" -v audio="$audio" "BEGIN {
    pct = 100 * used / hz / s
    printf \"%s: idle CPU over %d s: %.2f %% of one core (aim below 2 %%), audio threads %d\n\", name, s, pct, audio
    exit pct < 2 ? 0 : 1 }" || status=1
}
"$harness" --drive "C=$tmp/harness" --scale 1 18 &
pid=$!
sleep 2  # let it start and settle
measure "screen harness" "$pid"
kill "$pid"
"$tracelin" --drive "C=$tmp/c" --install-files --scale 1 &
pid=$!
wid=$(x_wait_window "$pid" tracelin)
sleep 4  # past the title screen's pause
xdotool mousemove --window "$wid" 20 20
sleep 0.2
xdotool key --window "$wid" space
sleep 2
measure "tracelin main menu" "$pid"
kill "$pid"
exit "$status"
