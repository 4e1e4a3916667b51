#!/usr/bin/env bash
# How much CPU the window host and the X server use while the editor waits for
# the user, in every state that waits: the main loop, the file-name prompt
# (blinking text cursor), the rectangle selection (blinking cross cursor), the
# palette editor (blinking entry), its colour grab (blinking square) and the
# frame delays of an animated GIF as it loads. The mouse stays still. Runs under Xvfb; the goal is below 1 % of a core in each.
# usage: bench/idle_cpu.sh BINARY [SECONDS] [mode13 options...]
export MODE13_SOURCE_DIR=${MODE13_SOURCE_DIR:-$(realpath "$(dirname "$0")/..")}
source "$MODE13_SOURCE_DIR/tests/smoke/lib.sh"
smoke_setup "$1"
seconds=${2:-10}
shift $(($# >= 2 ? 2 : 1))

# CPU seconds a process has used so far: the scheduler's count in nanoseconds
# where the kernel keeps it (the clock ticks of /proc/PID/stat resolve only
# 0.1 % over 10 s), else user + system ticks.
cpu_of() {
  if [ -r "/proc/$1/schedstat" ]; then
    awk '{printf "%.9f\n", $1 / 1e9}' "/proc/$1/schedstat"
  else
    awk -v hz="$(getconf CLK_TCK)" '{print ($14 + $15) / hz}' "/proc/$1/stat"
  fi
}

# measure LABEL SHOT: the shares of one core over the next $seconds, editor and X server.
measure() {
  local editor_before xvfb_before editor_after xvfb_after
  sleep 1  # the state's first drawing is not waiting
  editor_before=$(cpu_of "$SMOKE_PID")
  xvfb_before=$(cpu_of "$SMOKE_XVFB_PID")
  sleep "$seconds"
  editor_after=$(cpu_of "$SMOKE_PID")
  xvfb_after=$(cpu_of "$SMOKE_XVFB_PID")
  smoke_shot "$2"  # what was measured, kept with SMOKE_KEEP=1
  awk -v label="$1" -v e0="$editor_before" -v e1="$editor_after" -v x0="$xvfb_before" \
    -v x1="$xvfb_after" -v s="$seconds" 'BEGIN {
      e = (e1 - e0) * 100 / s; x = (x1 - x0) * 100 / s
      printf "%-28s %5.2f %%  (editor %5.2f %%, X server %5.2f %%)%s\n", label, e + x, e, x,
             e + x < 1 ? "" : "  over 1 %"
    }'
}

smoke_start "$@"
smoke_mouse_to 40 40
echo "CPU share of one core over ${seconds} s, editor and X server together:"
sleep 2  # start-up checks and calibration
measure "main screen, no picture" main
smoke_keys F3
measure "file-name prompt" prompt
xdotool type --delay 60 sunset.pcx
smoke_keys Return
measure "main screen, picture" picture
# An animated GIF whose frames each wait 2.55 s, for longer than a measurement
# (smaller than the screen: a picture that fills it ends the load).
frames=$((seconds * 100 / 255 + 3))
colours=()
for frame in $(seq "$frames"); do colours+=("xc:rgb($((frame * 40 % 256)),0,0)"); done
convert -size 200x150 -delay 255 "${colours[@]}" "$SMOKE_DIR/run/delays.gif"
smoke_keys F3 y
xdotool type --delay 60 delays.gif
smoke_keys Return
measure "GIF frame delays" delays
sleep $((frames * 255 / 100 - seconds))  # the rest of the animation
smoke_keys c
measure "rectangle selection" rectangle
smoke_keys Escape
smoke_keys 6 p
measure "palette editor entry" palette
smoke_keys g
measure "colour grab" grab
smoke_keys Escape
sleep 0.5
smoke_keys Escape
sleep 0.5
smoke_keys Escape
sleep 0.5
smoke_keys y
smoke_wait_exit
