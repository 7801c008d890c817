#!/usr/bin/env bash
# Runs the drawing program in a real window on a virtual X display and draws with real X mouse
# and key events: past the title screen, recording on, a rectangle and a line dragged with the
# mouse, the drawing saved as WINDOW.OBY, then the exit question answered yes. The window's
# title before the save and after it goes into DRIVE_DIR.titles.
#   tracelin_window.sh TRACELIN DRIVE_DIR
set -euo pipefail
tracelin=$1 drive=$2
# shellcheck source=x_display.sh
. "$(dirname "$0")/x_display.sh"
export SDL_AUDIODRIVER=dummy
# The window remembers its place in the state folder: the test's own, not the user's.
export XDG_STATE_HOME="$drive/state"
x_display_start -screen 0 1024x768x24
"$tracelin" --drive "C=$drive" --scale 1 &
pid=$!
wid=$(x_wait_window "$pid" tracelin)
# Without a window manager the keyboard follows the pointer: put it over the window.
xdotool mousemove --window "$wid" 20 20
sleep 5  # the title screen drops what is typed during its pause
xdotool key --window "$wid" space
sleep 1
click() { xdotool mousemove --window "$wid" "$1" "$2"; sleep 0.3; xdotool click 1; sleep 0.4; }
drag() {  # x1 y1 x2 y2, in ten steps
  xdotool mousemove --window "$wid" "$1" "$2"; sleep 0.3
  xdotool mousedown 1; sleep 0.3
  for i in $(seq 1 10); do
    xdotool mousemove --window "$wid" $(( $1 + ($3 - $1) * i / 10 )) $(( $2 + ($4 - $2) * i / 10 ))
    sleep 0.05
  done
  sleep 0.3; xdotool mouseup 1; sleep 0.4
}
click 460 8; click 500 24      # the script item, recording on
click 60 8; drag 150 100 300 200
click 420 8; drag 350 300 450 250
xdotool getwindowname "$wid" >"$drive.titles"
click 460 8; click 600 24      # save
xdotool type --window "$wid" window; sleep 0.3
xdotool key --window "$wid" Return; sleep 0.4
xdotool key --window "$wid" Return; sleep 0.6
xdotool getwindowname "$wid" >>"$drive.titles"
xdotool key --window "$wid" F10; sleep 0.6
x_last_key "$wid" Return
wait "$pid"
