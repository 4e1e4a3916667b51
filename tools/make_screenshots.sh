#!/usr/bin/env bash
# Makes the screenshots of the README with the real program, run headless:
#   docs/help.png     the key summary that F1 shows
#   docs/picture.png  a sample picture from samples/, loaded with F3
# usage: tools/make_screenshots.sh [BINARY] [SAMPLE]
#   BINARY defaults to build/mode13; SAMPLE (a file name in samples/) to sunset.pcx,
#   or to the first picture there when that one is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode13=$(realpath -m "${1:-$root/build/mode13}")
[ -x "$mode13" ] || { echo "error: no program at $mode13 (build it first)" >&2; exit 1; }
mkdir -p "$root/docs"
work=$(mktemp -d "${TMPDIR:-/tmp}/mode13-shots.XXXXXX")
trap 'rm -rf "$work"' EXIT

# shot NAME DIR SCRIPT MODE: runs SCRIPT in DIR and keeps the screen as docs/NAME,
# provided the run ended in display mode MODE (3 or 13h).
shot() {
  local name=$1 dir=$2 script=$3 mode=$4
  printf '%s\n' "$script" > "$work/script.txt"
  rm -rf "$work/dump"
  (cd "$dir" && "$mode13" --script "$work/script.txt" --dump "$work/dump" \
    --shot "$work/$name" > "$work/stdout.txt")
  if [ "$(cat "$work/dump/mode.txt")" != "$mode" ]; then
    echo "error: $name: the run ended in mode $(cat "$work/dump/mode.txt"), not $mode" >&2
    sed 's/^/  /' "$work/dump/text.txt" >&2
    return 1
  fi
  cp "$work/$name" "$root/docs/$name"
  echo "docs/$name"
}

shot help.png "$work" 'F1' 3

first_sample() {
  (cd "$root/samples" 2>/dev/null &&
    find . -maxdepth 1 -type f \( -iname '*.bmp' -o -iname '*.pcx' -o -iname '*.gif' \) |
    sed 's|^\./||' | sort | head -n 1)
}
sample=${2:-sunset.pcx}
[ -n "${2:-}" ] || [ -f "$root/samples/$sample" ] || sample=$(first_sample)
if [ -z "$sample" ] || [ ! -f "$root/samples/$sample" ]; then
  echo "error: no sample picture ${sample:+$sample }in samples/ (make samples): docs/picture.png not made" >&2
  exit 1
fi
shot picture.png "$root/samples" "F3 wait 1 \"$sample\" Enter" 13h
