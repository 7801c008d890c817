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
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup.sh test installs it)" >&2; exit 1; }
done
export SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$out/state" XDG_CONFIG_HOME="$out/config"
export XDG_PICTURES_DIR="$out/pictures"
mkdir -p "$out/screen" "$out/config"
# shellcheck disable=SC2016
exec xvfb-run -a -s "-screen 0 1366x768x24 -fbdir $out/screen" bash -c '
  set -euo pipefail
  harness=$1 out=$2
  shift 2
  "$harness" --drive "C=$out" --scale 1 16 --click-log "$out/clicks.txt" 2>"$out/stderr.txt" &
  pid=$!
  wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --name "^screen_harness$" 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "no window appeared" >&2; kill "$pid"; exit 1; }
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
  xdotool key --window "$wid" Escape
  wait "$pid"
' bash "$harness" "$out" "$@"
