#!/usr/bin/env bash
# Runs the screen harness in mode 16 on a virtual X display of 1366 x 768 without a window
# manager, sizes its window to the whole display, presses the screenshot key, keeps the display's
# picture, then clicks at each window pixel given and ends with Esc.
#   window_fit.sh HARNESS OUTDIR X,Y...
# Leaves OUTDIR/display.xwd (the display as the virtual server holds it), OUTDIR/clicks.txt, the
# screenshot in OUTDIR/pictures/tracelin/ and the harness's standard error in OUTDIR/stderr.txt.
set -euo pipefail
harness=$1 out=$2
shift 2
# shellcheck source=x_display.sh
. "$(dirname "$0")/x_display.sh"
export SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$out/state" XDG_CONFIG_HOME="$out/config"
export XDG_PICTURES_DIR="$out/pictures"
mkdir -p "$out/screen" "$out/config"
x_display_start -screen 0 1366x768x24 -fbdir "$out/screen"
"$harness" --drive "C=$out" --scale 1 16 --click-log "$out/clicks.txt" 2>"$out/stderr.txt" &
pid=$!
wid=$(x_wait_window "$pid" screen_harness)
sleep 0.3
xdotool windowmove "$wid" 0 0
xdotool windowsize "$wid" 1366 768
sleep 0.5
# Without a window manager the keyboard follows the pointer: put it over the window.
xdotool mousemove --window "$wid" 5 5
sleep 0.2
xdotool key --window "$wid" ctrl+F12
sleep 0.5
cp "$out/screen/Xvfb_screen0" "$out/display.xwd"
for point in "$@"; do
  xdotool mousemove --window "$wid" "${point%,*}" "${point#*,}"
  sleep 0.2
  xdotool click 1
  sleep 0.3
done
x_last_key "$wid" Escape
wait "$pid"
