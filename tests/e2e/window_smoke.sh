#!/usr/bin/env bash
# Runs the screen harness in a real window on a virtual X display and sends it real X key and
# mouse events: the keys given (xdotool key names), a click at (X, Y), Esc.
#   window_smoke.sh HARNESS OUTDIR X Y KEY...
set -euo pipefail
harness=$1 out=$2 x=$3 y=$4
shift 4
# shellcheck source=x_display.sh
. "$(dirname "$0")/x_display.sh"
export SDL_AUDIODRIVER=dummy
# The window remembers its place in the state folder: the test's own, not the user's.
export XDG_STATE_HOME="$out/state"
x_display_start -screen 0 1024x768x24
"$harness" --drive "C=$out" --scale 1 18 --final-shot "$out/window.png" \
  --key-log "$out/window-keys.txt" &
pid=$!
wid=$(x_wait_window "$pid" screen_harness)
sleep 0.5
# Without a window manager the keyboard follows the pointer: put it over the window.
xdotool mousemove --window "$wid" 20 20
sleep 0.2
for key in "$@"; do
  xdotool key --window "$wid" "$key"
  sleep 0.05
done
sleep 0.2
xdotool mousemove --window "$wid" "$x" "$y"
sleep 0.2
xdotool click 1
sleep 0.3
x_last_key "$wid" Escape
wait "$pid"
