#!/usr/bin/env bash
# Makes docs/reveal.gif, the README's recording, by running docs/reveal.txt
# headless beside a copy of the samples. The same binary gives the same bytes.
# usage: docs/reveal_recording.sh [BINARY]   (default build/mode13)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode13=$(realpath -m "${1:-$root/build/mode13}")
[ -x "$mode13" ] || { echo "error: no program at $mode13 (build it first)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/mode13-reveal.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$root/samples/sunset.pcx" "$work/"
(cd "$work" && "$mode13" --script "$root/docs/reveal.txt" > /dev/null)
cp "$work/reveal.gif" "$root/docs/reveal.gif"
echo docs/reveal.gif
