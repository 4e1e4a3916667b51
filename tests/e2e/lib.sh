# Helpers for end-to-end tests. Sourced by run_one.sh inside $WORK.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run_mode13 'script text' [options...]: a headless run with its dump in $WORK/dump
# (replaced on every run); the exit status is left in $STATUS.
run_mode13() {
  local script_text=$1
  shift
  printf '%s\n' "$script_text" > "$WORK/script.txt"
  rm -rf "$WORK/dump"
  STATUS=0
  "$MODE13" --script "$WORK/script.txt" --dump "$WORK/dump" "$@" > "$WORK/stdout.txt" 2> "$WORK/stderr.txt" || STATUS=$?
}

assert_eq() {
  [ "$1" == "$2" ] || fail "${3:-values differ}: got '$1', expected '$2'"
}

# assert_contains FILE TEXT: the file holds TEXT somewhere.
assert_contains() {
  grep -qF -- "$2" "$1" || fail "$1 does not contain '$2'"
}

assert_not_contains() {
  ! grep -qF -- "$2" "$1" || fail "$1 contains '$2'"
}

# Row N (1-25) of the text screen.
text_row() {
  sed -n "${1}p" "$WORK/dump/text.txt"
}

# Colour index of screen pixel (X, Y) in the dump.
pixel() {
  od -An -tu1 -j $(( $2 * 320 + $1 )) -N1 "$WORK/dump/vram.bin" | tr -d ' '
}

# "R G B" of DAC entry I in the dump.
dac_entry() {
  od -An -tu1 -j $(( $1 * 3 )) -N3 "$WORK/dump/dac.bin" | xargs
}

file_size() {
  stat -c %s "$1"
}
