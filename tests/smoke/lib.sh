#!/usr/bin/env bash
# Helpers for the smoke tests of the window host in a real X server (Xvfb).
# A test script gets the binary as $1 and does:
#   source "$(dirname "$0")/lib.sh"
#   smoke_setup "$1"             # exits 77 (skipped) when Xvfb, xdotool or PIL is missing
#   smoke_start [options...]     # runs the binary in $SMOKE_DIR/run, window id in $SMOKE_WINDOW
#   smoke_keys F1 ...            # real key events (xdotool key names)
#   smoke_expect_title TEXT      # waits until the window's title is TEXT
#   smoke_mouse_to X Y; smoke_mouse_button down 1
#   smoke_shot NAME              # screenshot of the window in $SMOKE_DIR/NAME.png
#   smoke_picture NAME           # "x y w h" of what is not black in that shot
#   smoke_checkerboard FILE      # a 320 x 200 test picture without black pixels
#   smoke_load_picture FILE      # F3 in the main loop; the picture's box in $SMOKE_BOX_*
#   smoke_pixel_x X; smoke_pixel_y Y  # window point of a picture pixel's centre
#   smoke_saved_rectangle SAVED SOURCE X Y W H  # fails unless SAVED is that part of SOURCE
#   smoke_wait_bmp FILE          # until the BMP file FILE is written whole
#   smoke_drop PATH...           # drops files onto the window, as a file manager does
#   smoke_tones                  # the tones played since the sound device opened
#   smoke_wait_tones N           # until N of them have played
#   smoke_wait_audio_closed      # until the sound device has closed in silence
#   smoke_count_tones_start; smoke_count_tones; smoke_count_tones_stop  # tones across openings
#   smoke_close_window           # the window manager's close button
#   smoke_close_and_wait         # that, for a program that ends at once; waits for the end
#   smoke_wait_for_still NAME [MS]  # until the window shows one picture for MS ms
#   smoke_answer KEY ANSWER...   # KEY asks a question; ANSWER once it shows
#   smoke_save_rectangle NAME    # F4 with a rectangle: until its placement begins
#   smoke_wait_exit              # exit status of the program in $SMOKE_STATUS
# Everything is left in $SMOKE_DIR when a test fails (or with SMOKE_KEEP=1).

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  echo "lib.sh holds the helpers of the smoke tests; it is not a test" >&2
  exit 77
fi

set -euo pipefail

smoke_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

smoke_skip() {
  echo "SKIP: $*" >&2
  exit 77
}

# The Python that has PIL (the distribution's, when a different python3 comes first).
smoke_find_python() {
  local candidate
  for candidate in /usr/bin/python3 python3; do
    if command -v "$candidate" > /dev/null && "$candidate" -c 'import PIL' 2> /dev/null; then
      SMOKE_PYTHON=$candidate
      return 0
    fi
  done
  return 1
}

smoke_cleanup() {
  local status=$?
  if [ -n "${SMOKE_PID:-}" ] && kill -0 "$SMOKE_PID" 2> /dev/null; then kill "$SMOKE_PID" 2> /dev/null || true; fi
  if [ -n "${SMOKE_COUNTER_PID:-}" ]; then kill "$SMOKE_COUNTER_PID" 2> /dev/null || true; fi
  if [ -n "${SMOKE_XVFB_PID:-}" ]; then kill "$SMOKE_XVFB_PID" 2> /dev/null || true; fi
  if [ "$status" -eq 0 ] && [ -z "${SMOKE_KEEP:-}" ]; then
    rm -rf "$SMOKE_DIR"
  elif [ "$status" -ne 77 ]; then
    echo "kept $SMOKE_DIR for inspection" >&2
  fi
}

# smoke_setup BINARY [WIDTHxHEIGHT]: a scratch directory and an X server of its own.
smoke_setup() {
  SMOKE_BINARY=$(realpath "$1")
  local screen=${2:-1280x1024}
  local tool
  for tool in Xvfb xdotool xwd convert; do
    command -v "$tool" > /dev/null || smoke_skip "$tool is not installed"
  done
  smoke_find_python || smoke_skip "no python3 with PIL"
  SMOKE_DIR=$(mktemp -d "${TMPDIR:-/tmp}/mode13-smoke.XXXXXX")
  trap smoke_cleanup EXIT
  smoke_start_xvfb "$screen"
}

# smoke_own_display NUMBER: whether display NUMBER is served by our Xvfb.
# Tests running at the same time may race for a number: the server whose pid
# is in the lock file won, and the others must move on.
smoke_own_display() {
  local owner
  kill -0 "$SMOKE_XVFB_PID" 2> /dev/null || return 1
  read -r owner 2> /dev/null < "/tmp/.X$1-lock" || return 1
  [ "$owner" = "$SMOKE_XVFB_PID" ] && xdpyinfo > /dev/null 2>&1
}

# Starts Xvfb on the first free display from :90 on.
smoke_start_xvfb() {
  local number
  for number in $(seq 90 189); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
    # -noreset: without it the server resets when its last client leaves (the
    # check below), and an editor connecting at that moment finds no display.
    Xvfb ":$number" -screen 0 "${1}x24" -nolisten tcp -noreset > "$SMOKE_DIR/xvfb.log" 2>&1 &
    SMOKE_XVFB_PID=$!
    export DISPLAY=":$number"
    local tries
    for tries in $(seq 100); do
      if smoke_own_display "$number"; then return 0; fi
      kill -0 "$SMOKE_XVFB_PID" 2> /dev/null || break
      sleep 0.05
    done
    kill "$SMOKE_XVFB_PID" 2> /dev/null || true
    SMOKE_XVFB_PID=
  done
  smoke_skip "no X display could be started"
}

# smoke_start [options...]: runs the editor in $SMOKE_DIR (with the pictures of
# samples/ when there are any), tones written to $SMOKE_DIR/audio.raw (signed
# 16-bit samples) by SDL's file audio driver (another with
# SMOKE_AUDIO_DRIVER=name), under the file-size limit $SMOKE_FILE_SIZE_LIMIT
# bytes when it is set; waits for its window.
smoke_start() {
  local limit=()
  if [ -n "${SMOKE_FILE_SIZE_LIMIT:-}" ]; then limit=(prlimit --fsize="$SMOKE_FILE_SIZE_LIMIT"); fi
  local samples="${MODE13_SOURCE_DIR:-$(dirname "$0")/../..}/samples"
  mkdir -p "$SMOKE_DIR/run"
  if [ -d "$samples" ]; then cp -r "$samples/." "$SMOKE_DIR/run/" 2> /dev/null || true; fi
  (cd "$SMOKE_DIR/run" &&
    exec env SDL_AUDIODRIVER="${SMOKE_AUDIO_DRIVER:-disk}" SDL_DISKAUDIOFILE="$SMOKE_DIR/audio.raw" \
      "${limit[@]}" "$SMOKE_BINARY" "$@" > "$SMOKE_DIR/stdout.txt" 2> "$SMOKE_DIR/stderr.txt") &
  SMOKE_PID=$!
  smoke_find_window
}

smoke_viewable() {
  [ -n "$1" ] && xwininfo -id "$1" 2> /dev/null | grep -q 'IsViewable'
}

# Waits (up to 30 s) for the window of class mode13 and focuses it (by class:
# its title is soon UTF-8, "mode13 — ...", which xdotool's name search
# does not read). SDL may
# replace its first window while it sets up drawing, so the window counts
# only when it is still there a moment later.
smoke_find_window() {
  local tries found
  SMOKE_WINDOW=
  for tries in $(seq 600); do
    found=$(xdotool search --class '^mode13$' 2> /dev/null | tail -n 1) || true
    if smoke_viewable "$found" && sleep 0.2 && smoke_viewable "$found"; then
      SMOKE_WINDOW=$found
      xdotool windowfocus --sync "$SMOKE_WINDOW" 2> /dev/null || xdotool windowfocus "$SMOKE_WINDOW"
      return 0
    fi
    kill -0 "$SMOKE_PID" 2> /dev/null || smoke_fail "mode13 ended before its window appeared: $(cat "$SMOKE_DIR/stderr.txt")"
    sleep 0.05
  done
  smoke_fail "no window titled mode13 appeared"
}

# "WIDTH HEIGHT" of the window.
smoke_window_size() {
  xwininfo -id "$SMOKE_WINDOW" | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w, h}'
}

smoke_resize() {
  xdotool windowsize --sync "$SMOKE_WINDOW" "$1" "$2" 2> /dev/null || xdotool windowsize "$SMOKE_WINDOW" "$1" "$2"
  sleep 0.3
}

# smoke_keys KEY...: real key events through the X server, one after another.
smoke_keys() {
  xdotool key --delay 60 "$@"
}

# smoke_expect_title TEXT: the title becomes TEXT within 30 s.
smoke_expect_title() {
  local tries title
  for tries in $(seq 300); do
    title=$(xdotool getwindowname "$SMOKE_WINDOW")
    [ "$title" == "$1" ] && return 0
    sleep 0.1
  done
  smoke_fail "title \"$title\", expected \"$1\""
}

# smoke_shot NAME: the window's contents in $SMOKE_DIR/NAME.png.
smoke_shot() {
  xwd -silent -id "$SMOKE_WINDOW" > "$SMOKE_DIR/$1.xwd"
  convert "xwd:$SMOKE_DIR/$1.xwd" "png:$SMOKE_DIR/$1.png"
}

# smoke_python SCRIPT ARGS...: runs Python (with PIL) on the shots.
smoke_python() {
  local code=$1
  shift
  "$SMOKE_PYTHON" -c "$code" "$@"
}

# smoke_picture NAME: "x y w h" of the bounding box of the non-black pixels of
# a shot, or "none".
smoke_picture() {
  smoke_python '
import sys
from PIL import Image
box = Image.open(sys.argv[1]).convert("L").point(lambda v: 255 if v > 8 else 0).getbbox()
print("none" if box is None else "%d %d %d %d" % (box[0], box[1], box[2] - box[0], box[3] - box[1]))
' "$SMOKE_DIR/$1.png"
}

# smoke_checkerboard FILE: an 8 x 8 checkerboard in two colours (palette
# entries 1 and 2), so the picture has no black pixel.
smoke_checkerboard() {
  smoke_python '
import sys
from PIL import Image
image = Image.new("P", (320, 200))
image.putdata([1 + (x // 8 + y // 8) % 2 for y in range(200) for x in range(320)])
image.putpalette([0, 0, 0, 200, 40, 40, 40, 200, 40] + [0] * 759)
image.save(sys.argv[1])
' "$1"
}

# smoke_load_picture FILE: loads a whole-screen picture with F3 from the
# black screen of the main loop and waits until it fills the letterboxed
# area; its bounding box goes to SMOKE_BOX_X, _Y, _W, _H.
smoke_load_picture() {
  smoke_wait_for_shot start '[ "$(smoke_picture start)" = none ]'
  smoke_keys F3
  xdotool type --delay 60 "$1"
  smoke_keys Return
  local win_w win_h
  read -r win_w win_h <<< "$(smoke_window_size)"
  smoke_wait_for_shot loaded \
    'read -r SMOKE_BOX_X SMOKE_BOX_Y SMOKE_BOX_W SMOKE_BOX_H <<< "$(smoke_picture loaded)"; [ "${SMOKE_BOX_W:-0}" -gt $(( win_w / 2 )) ] && [ "${SMOKE_BOX_H:-0}" -gt $(( win_h / 2 )) ]'
}

# Window point of the centre of picture pixel X (or row Y) of the loaded picture.
smoke_pixel_x() { echo $(( SMOKE_BOX_X + (2 * $1 + 1) * SMOKE_BOX_W / 640 )); }
smoke_pixel_y() { echo $(( SMOKE_BOX_Y + (2 * $1 + 1) * SMOKE_BOX_H / 400 )); }

# smoke_wait_bmp FILE: waits (up to 30 s) until the BMP file FILE is whole:
# as long as its header says (F4 writes it in pieces).
smoke_wait_bmp() {
  local tries size
  for tries in $(seq 300); do
    if [ -s "$1" ]; then
      size=$(od -An -tu4 -j2 -N4 "$1" 2> /dev/null | tr -d ' ')
      [ -n "$size" ] && [ "$(stat -c %s "$1")" -eq "$size" ] && return 0
    fi
    sleep 0.1
  done
  smoke_fail "F4 wrote no whole file $1"
}

# smoke_saved_rectangle SAVED SOURCE X Y W H: waits for the BMP file SAVED
# and fails unless it holds the W x H rectangle at (X, Y) of the picture
# SOURCE (made by smoke_checkerboard), pixels and colours.
smoke_saved_rectangle() {
  smoke_wait_bmp "$1"
  smoke_python '
import sys
from PIL import Image
saved, source = Image.open(sys.argv[1]), Image.open(sys.argv[2])
x, y, w, h = map(int, sys.argv[3:7])
assert saved.size == (w, h), saved.size
assert list(saved.getdata()) == list(source.crop((x, y, x + w, y + h)).getdata()), "pixels"
assert saved.getpalette()[:9] == [0, 0, 0, 200, 40, 40, 40, 200, 40], saved.getpalette()[:9]
' "$@" || smoke_fail "the saved rectangle is wrong"
}

# smoke_drop PATH...: drops the files onto the middle of the window by the
# XDND protocol; skips the test where python3-xlib is missing.
smoke_drop() {
  "$SMOKE_PYTHON" -c 'import Xlib' 2> /dev/null || smoke_skip "no python3-xlib"
  local win_w win_h
  read -r win_w win_h <<< "$(smoke_window_size)"
  "$SMOKE_PYTHON" "$(dirname "${BASH_SOURCE[0]}")/xdnd_drop.py" "$SMOKE_WINDOW" \
    $(( win_w / 2 )) $(( win_h / 2 )) "$@" || smoke_fail "the drop of $* failed"
}

# smoke_colours NAME: the distinct colours of a shot as "R,G,B" lines.
smoke_colours() {
  smoke_python '
import sys
from PIL import Image
for count, colour in sorted(Image.open(sys.argv[1]).convert("RGB").getcolors(1 << 24), reverse=True):
    print("%d,%d,%d" % colour)
' "$SMOKE_DIR/$1.png"
}

# smoke_wait_for_shot NAME CONDITION: takes shots until the shell CONDITION
# (evaluated with the shot taken) holds, for up to 30 s.
smoke_wait_for_shot() {
  local name=$1 condition=$2 tries
  for tries in $(seq 150); do
    smoke_shot "$name"
    if eval "$condition"; then return 0; fi
    sleep 0.2
  done
  smoke_fail "the window never showed what was expected ($condition)"
}

# smoke_wait_for_still NAME [MS]: takes shots until the window has shown the
# same picture for MS milliseconds (default 1000), for up to 30 s.
smoke_wait_for_still() {
  local name=$1 still_ns=$(( ${2:-1000} * 1000000 )) start now last_change current previous=
  start=$(date +%s%N)
  last_change=$start
  while :; do
    smoke_shot "$name"
    now=$(date +%s%N)
    current=$(cksum < "$SMOKE_DIR/$name.xwd")
    if [ "$current" != "$previous" ]; then
      last_change=$now
      previous=$current
    fi
    [ $(( now - last_change )) -ge "$still_ns" ] && return 0
    [ $(( now - start )) -lt 30000000000 ] || smoke_fail "the window never came to rest ($name)"
    sleep 0.1
  done
}

# smoke_answer KEY ANSWER...: KEY opens a question on the text screen, which
# drops the keys typed before it; the answer is typed once the question shows
# (a screen that differs from before and is not black).
smoke_answer() {
  local key=$1
  shift
  smoke_shot before-question
  smoke_keys "$key"
  smoke_wait_for_shot question \
    '! cmp -s "$SMOKE_DIR/question.xwd" "$SMOKE_DIR/before-question.xwd" && [ "$(smoke_picture question)" != none ]'
  smoke_keys "$@"
}

# smoke_save_rectangle NAME: F4, a rectangle, the file name NAME; returns when
# the placement has begun, so that what follows goes to it: the picture
# (with green, which no text screen has) is back and differs from before F4
# by the rectangle's outline.
smoke_save_rectangle() {
  smoke_answer F4 r
  xdotool type --delay 60 "$1"
  smoke_keys Return
  smoke_wait_for_shot placing \
    '! cmp -s "$SMOKE_DIR/placing.xwd" "$SMOKE_DIR/before-question.xwd" && smoke_colours placing | grep -x "40,203,40" > /dev/null'
}

# Waits (up to 30 s: a loaded machine may be slow to unwind) for the program
# to end; its status in $SMOKE_STATUS.
smoke_wait_exit() {
  local tries
  for tries in $(seq 600); do
    if ! kill -0 "$SMOKE_PID" 2> /dev/null; then
      SMOKE_STATUS=0
      wait "$SMOKE_PID" || SMOKE_STATUS=$?
      SMOKE_PID=
      return 0
    fi
    sleep 0.05
  done
  smoke_fail "mode13 did not end"
}

# CPU seconds (user + system) the program has used so far.
smoke_cpu_seconds() {
  awk -v hz="$(getconf CLK_TCK)" '{print ($14 + $15) / hz}' "/proc/$SMOKE_PID/stat"
}

# smoke_mouse_to X Y: moves the pointer to window point (X, Y).
smoke_mouse_to() {
  xdotool mousemove --window "$SMOKE_WINDOW" "$1" "$2"
}

# smoke_mouse_button down|up 1|2|3: presses or releases a button (1 left, 2 middle, 3 right).
smoke_mouse_button() {
  xdotool "mouse$1" "$2"
}

# smoke_tones: one line per stretch of sound in the audio written so far:
# "START SAMPLES HZ_FIRST_HALF HZ_SECOND_HALF" (44.1 kHz samples, the
# frequencies from the half periods). The audio is written in real time, so
# START tells when the sound began.
smoke_tones() {
  smoke_python '
import array, sys
data = open(sys.argv[1], "rb").read()
samples = array.array("h", data[: len(data) // 2 * 2])
def hz(part):
    flips = sum(1 for a, b in zip(part, part[1:]) if (a > 0) != (b > 0))
    return 44100.0 * flips / 2 / len(part) if part else 0
i = 0
while i < len(samples):
    if samples[i] == 0:
        i += 1
        continue
    j = i
    while j < len(samples) and samples[j] != 0:
        j += 1
    part = samples[i:j].tolist()
    half = len(part) // 2
    print("%d %d %.0f %.0f" % (i, len(part), hz(part[:half]), hz(part[half:])))
    i = j
' "${1:-$SMOKE_DIR/audio.raw}"
}

# smoke_wait_tones N: waits (up to 30 s) until the audio written since the
# sound device opened holds N stretches of sound, the last one ended (the
# samples after it are silence), so that a tone played next is told apart.
smoke_wait_tones() {
  local tries samples
  for tries in $(seq 300); do
    samples=$(( $(smoke_audio_size) / 2 ))
    if [ -e "$SMOKE_DIR/audio.raw" ] && smoke_tones | awk -v n="$1" -v total="$samples" \
      '{count++; end = $1 + $2} END {exit !(count >= n && end + 441 < total)}'; then
      return 0
    fi
    sleep 0.1
  done
  smoke_fail "expected $1 stretches of sound: $(smoke_tones 2> /dev/null | tr '\n' ';')"
}

# smoke_count_tones_start / smoke_count_tones: counts the tones played from
# now on, across openings of the sound device (each writes the audio file
# anew), by snapshots of the file in the background.
smoke_count_tones_start() {
  rm -f "$SMOKE_DIR/tone-count" "$SMOKE_DIR/stop-counting"
  (
    set +e
    last_size=0 done_before=0 current=0
    while [ ! -e "$SMOKE_DIR/stop-counting" ]; do
      cp "$SMOKE_DIR/audio.raw" "$SMOKE_DIR/audio-snapshot.raw" 2> /dev/null || : > "$SMOKE_DIR/audio-snapshot.raw"
      size=$(stat -c %s "$SMOKE_DIR/audio-snapshot.raw")
      [ "$size" -lt "$last_size" ] && done_before=$(( done_before + current ))
      last_size=$size
      current=$(smoke_tones "$SMOKE_DIR/audio-snapshot.raw" | wc -l)
      echo $(( done_before + current )) > "$SMOKE_DIR/tone-count.new"
      mv "$SMOKE_DIR/tone-count.new" "$SMOKE_DIR/tone-count"
      sleep 0.2
    done
  ) &
  SMOKE_COUNTER_PID=$!
}

# The count so far (after one more snapshot).
smoke_count_tones() {
  local tries
  rm -f "$SMOKE_DIR/tone-count"
  for tries in $(seq 100); do
    [ -e "$SMOKE_DIR/tone-count" ] && break
    sleep 0.1
  done
  cat "$SMOKE_DIR/tone-count"
}

smoke_count_tones_stop() {
  touch "$SMOKE_DIR/stop-counting"
  wait "$SMOKE_COUNTER_PID" 2> /dev/null || true
}

smoke_audio_size() { stat -c %s "$SMOKE_DIR/audio.raw" 2> /dev/null || echo 0; }

# SDL's file audio driver writes in real time while the device is open, and
# anew each time it opens: the device has closed in silence when the file
# stops growing (waited for up to 20 s; it closes after 2 s).
smoke_wait_audio_closed() {
  local tries before=-1 still=0
  for tries in $(seq 200); do
    if [ "$(smoke_audio_size)" -eq "$before" ]; then
      still=$(( still + 1 ))
      [ "$still" -ge 15 ] && return 0
    else
      still=0
      before=$(smoke_audio_size)
    fi
    sleep 0.1
  done
  smoke_fail "the sound device stayed open in silence"
}

# Closes the window (as smoke_close_window) of a program that ends at once,
# and waits (up to 30 s) for the window to disappear and the program to end.
smoke_close_and_wait() {
  local tries
  smoke_close_window
  for tries in $(seq 300); do
    smoke_viewable "$SMOKE_WINDOW" || break
    sleep 0.1
  done
  smoke_viewable "$SMOKE_WINDOW" && smoke_fail "the window was still there 30 s after the close"
  smoke_wait_exit
}

# Asks the window to close, as a window manager's close button does (a
# WM_DELETE_WINDOW client message).
smoke_close_window() {
  smoke_python '
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.POINTER(ClientMessage)]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
if not display:
    sys.exit("no display")
event = ClientMessage()
event.type = 33  # ClientMessage
event.window = int(sys.argv[1])
event.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.format = 32
event.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
if not x.XSendEvent(display, event.window, 0, 0, ctypes.byref(event)):
    sys.exit("the close could not be sent")
# A round trip: the server has taken the event before this client goes (a
# flush alone lost it on a loaded machine in half the runs).
x.XSync(display, 0)
x.XCloseDisplay(display)
' "$SMOKE_WINDOW"
}
