# shellcheck shell=bash
# A private virtual X display for a test script, sourced (bash):
#   x_display_start [XVFB_ARGUMENT...]   starts Xvfb on a display it picks itself, exports DISPLAY
#                                        and XAUTHORITY; on exit the script's background jobs and
#                                        the server are stopped
#   x_wait_window PID TITLE [SECONDS]    prints the id of the window titled TITLE of process PID,
#                                        or says why there is none and fails (20 s by default)
#   x_last_key WID KEY                   sends the key that ends the program to its window
#   x_display_stop                       what the exit does, for a script with an exit trap of its
#                                        own to call there

x_display_start() {
  local tool
  for tool in Xvfb xauth xdotool; do
    command -v "$tool" >/dev/null ||
      { echo "$tool is missing (scripts/setup.sh test installs it)" >&2; return 1; }
  done
  x_display_dir=$(mktemp -d "${TMPDIR:-/tmp}/x_display.XXXXXX")
  export XAUTHORITY=$x_display_dir/auth
  # The server reads the cookie whatever display it is filed under; clients look it up under
  # the display the server picks, so it is filed again under that one below.
  local cookie
  cookie=$(mcookie)
  : >"$XAUTHORITY"
  xauth -q add :0 MIT-MAGIC-COOKIE-1 "$cookie"
  trap x_display_stop EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
  # The server takes the first free display and writes its number once it accepts clients, so
  # runs side by side never reach for the same one. It ends with this shell even if it is killed.
  mkfifo "$x_display_dir/number"
  setpriv --pdeathsig TERM Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp "$@" \
    3>"$x_display_dir/number" >"$x_display_dir/log" 2>&1 &
  x_display_pid=$!
  local number=""
  read -r -t 30 number <"$x_display_dir/number" || true
  if [ -z "$number" ]; then
    echo "the virtual X server did not start:" >&2
    cat "$x_display_dir/log" >&2
    return 1
  fi
  export DISPLAY=:$number
  xauth -q add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"
}

x_display_stop() {
  [ -n "${x_display_dir:-}" ] || return 0
  local job others=()
  for job in $(jobs -p); do
    [ "$job" = "$x_display_pid" ] || others+=("$job")
  done
  if ((${#others[@]})); then
    kill "${others[@]}" 2>/dev/null || true
    wait "${others[@]}" 2>/dev/null || true
  fi
  kill "$x_display_pid" 2>/dev/null || true
  wait "$x_display_pid" 2>/dev/null || true
  rm -rf "$x_display_dir"
  x_display_dir=""
}

x_wait_window() {
  local pid=$1 title=$2 seconds=${3:-20}
  local deadline=$((SECONDS + seconds)) wid
  while :; do
    wid=$(xdotool search --all --pid "$pid" --name "^$title\$" 2>/dev/null | head -n 1 || true)
    if [ -n "$wid" ]; then
      echo "$wid"
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "process $pid ended before its window \"$title\" appeared" >&2
      return 1
    fi
    if ((SECONDS >= deadline)); then
      echo "no window \"$title\" of process $pid appeared within $seconds s" >&2
      return 1
    fi
    sleep 0.1
  done
}

# The program may end on the key's press and take its window with it before the release is
# sent: only the press has to arrive.
x_last_key() {
  xdotool keydown --window "$1" "$2"
  xdotool keyup --window "$1" "$2" 2>/dev/null || true
}
