#!/usr/bin/env bash
# Starts the screen harness three times on a virtual X display of 1366 x 768 with a window
# manager (fullscreen is the window manager's to give), writing the window's geometry into
# OUTDIR/geometry.txt after each step:
#   1. sized to 800 x 600; Alt+Enter; Alt+Enter; F11; Esc (it ends in fullscreen)
#   2. started again as it was left; F11; Esc
#   3. with --no-fullscreen-keys --scale 1; Alt+Enter; Esc
#   window_fullscreen.sh HARNESS OUTDIR
set -euo pipefail
harness=$1 out=$2
# shellcheck source=x_display.sh
. "$(dirname "$0")/x_display.sh"
command -v openbox >/dev/null || { echo "openbox is missing (scripts/setup.sh test installs it)" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$out/state" XDG_CONFIG_HOME="$out/config"
x_display_start -screen 0 1366x768x24
# Stopped with the display on exit.
openbox --sm-disable >/dev/null 2>&1 &
for _ in $(seq 50); do
  xdotool get_num_desktops >/dev/null 2>&1 && break
  sleep 0.1
done
geometry() {
  echo "$1 $(xdotool getwindowgeometry "$wid" | sed -n "s/ *Geometry: //p")" >>"$out/geometry.txt"
}
start() {
  "$harness" --drive "C=$out" "$@" 16 --key-log "$out/keys.txt" &
  pid=$!
  wid=$(x_wait_window "$pid" screen_harness)
  sleep 0.5
  xdotool windowactivate --sync "$wid"
}
press() { xdotool key "$1"; sleep 0.6; geometry "$2"; }
start --scale 1
xdotool windowsize --sync "$wid" 800 600
sleep 0.3
geometry sized
press alt+Return fullscreen
press alt+Return windowed
press F11 fullscreen
xdotool key Escape
wait "$pid"
start
geometry restarted
press F11 windowed
xdotool key Escape
wait "$pid"
start --no-fullscreen-keys --scale 1
press alt+Return kept
xdotool key Escape
wait "$pid"
