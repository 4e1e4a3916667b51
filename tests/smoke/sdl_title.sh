#!/usr/bin/env bash
# The window's title shows the picture's file name as on disk and the palette
# on show, and in the palette editor the current entry and its colour.
source "$(dirname "$0")/lib.sh"
smoke_setup "$1"
smoke_start

# The colours of entries 0 and 1 of the picture, from a headless run.
printf 'F3 "sunset.pcx" Enter\n' > "$SMOKE_DIR/load.txt"
(cd "$SMOKE_DIR/run" && "$SMOKE_BINARY" --script ../load.txt --dump ../dump > /dev/null)
entry() {
  smoke_python 'import sys; e = int(sys.argv[2]); print(" ".join(str(b) for b in open(sys.argv[1], "rb").read()[3 * e:3 * e + 3]))' \
    "$SMOKE_DIR/dump/dac.bin" "$1"
}

smoke_expect_title "mode13 — palette 0"
smoke_keys F3
sleep 0.3
xdotool type --delay 30 SUNSET.PCX
smoke_keys Return
smoke_expect_title "mode13 — sunset.pcx — palette 0"
smoke_keys 5
smoke_expect_title "mode13 — sunset.pcx — palette 5"
smoke_keys 6 p
smoke_expect_title "mode13 — sunset.pcx — palette 6 — entry 0: $(entry 0)"
smoke_keys plus
smoke_expect_title "mode13 — sunset.pcx — palette 6 — entry 1: $(entry 1)"
smoke_keys Escape
smoke_expect_title "mode13 — sunset.pcx — palette 6"
smoke_answer Escape y
smoke_wait_exit
