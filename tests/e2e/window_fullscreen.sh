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
for tool in xvfb-run xdotool openbox; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup.sh test installs it)" >&2; exit 1; }
done
export SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$out/state" XDG_CONFIG_HOME="$out/config"
# shellcheck disable=SC2016
exec xvfb-run -a -s "-screen 0 1366x768x24" bash -c '
  set -euo pipefail
  harness=$1 out=$2
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  trap "kill $wm 2>/dev/null || true" EXIT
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
    wid=""
    for _ in $(seq 100); do
      wid=$(xdotool search --name "^screen_harness$" 2>/dev/null | head -n 1 || true)
      [ -n "$wid" ] && break
      sleep 0.1
    done
    [ -n "$wid" ] || { echo "no window appeared" >&2; kill "$pid"; exit 1; }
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
' bash "$harness" "$out"
