#!/usr/bin/env bash
# How long the window takes from the program's start to its first graphics
# frame: the start-up checks, then a picture named on the command line shown.
# The moment counted is when the window's title names the picture: the main
# loop sets it once the picture is loaded, at most a frame (17 ms) before the
# window presents it. Runs under Xvfb; prints the median and the range.
# usage: bench/startup_time.sh BINARY [RUNS]
export MODE13_SOURCE_DIR=${MODE13_SOURCE_DIR:-$(realpath "$(dirname "$0")/..")}
source "$MODE13_SOURCE_DIR/tests/smoke/lib.sh"
smoke_setup "$1"
runs=${2:-7}
mkdir -p "$SMOKE_DIR/run"
cp "$MODE13_SOURCE_DIR/samples/sunset.pcx" "$SMOKE_DIR/run/"

times=()
for run in $(seq "$runs"); do
  start=$(date +%s%N)
  (cd "$SMOKE_DIR/run" && exec env SDL_AUDIODRIVER=dummy "$SMOKE_BINARY" /Q sunset.pcx \
    > /dev/null 2>&1) &
  SMOKE_PID=$!
  # The title is UTF-8, which xdotool's name search does not read.
  until for window in $(xdotool search --class mode13 2> /dev/null); do
      xprop -id "$window" _NET_WM_NAME 2> /dev/null
    done | grep -q 'sunset\.pcx'; do
    kill -0 "$SMOKE_PID" 2> /dev/null || smoke_fail "mode13 ended before it showed the picture"
    sleep 0.005
  done
  end=$(date +%s%N)
  kill "$SMOKE_PID" 2> /dev/null
  wait "$SMOKE_PID" 2> /dev/null
  times+=("$(((end - start) / 1000000))")
  sleep 0.3
done
printf '%s\n' "${times[@]}" | sort -n | awk -v runs="$runs" '
  { t[NR] = $1 }
  END { printf "start to the first picture in the window: median %d ms of %d runs (%d to %d ms)\n",
        t[int((NR + 1) / 2)], runs, t[1], t[NR] }'
