#!/usr/bin/env bash
# Even pixels: with the default sharp scaling every picture row and column
# covers the same share of the window (3.6 window rows for each of the 200
# rows at 960 x 720), give or take a blended pixel at its edges; with
# --scaling nearest every window row and column is a plain copy of one
# picture row or column, some a pixel taller or wider than others.
# The picture has a different colour in every pair of neighbouring rows and
# columns, so each window row and column shows which ones it is made of.
source "$(dirname "$0")/lib.sh"
smoke_setup "$1"

smoke_python '
import sys
from PIL import Image
image = Image.new("P", (320, 200))
image.putpalette([c for i in range(256) for c in (i, 255 - i, (i * 37) % 256)])
image.putdata([(x + 3 * y) % 256 for y in range(200) for x in range(320)])
image.save(sys.argv[1])
' "$SMOKE_DIR/grid.bmp"
printf 'F3 "grid.bmp" Enter\n' > "$SMOKE_DIR/load.txt"
(cd "$SMOKE_DIR" && "$SMOKE_BINARY" --script load.txt --shot picture.png > /dev/null)

# shot_of SIZE OPTIONS...: the loaded picture in a window of SIZE ("W H").
shot_of() {
  local size=$1
  shift
  smoke_start "$@"
  cp "$SMOKE_DIR/grid.bmp" "$SMOKE_DIR/run/"
  read -r w h <<< "$size"
  smoke_resize "$w" "$h"
  smoke_keys F3
  sleep 0.3
  xdotool type --delay 30 grid.bmp
  smoke_keys Return
  smoke_wait_for_shot window '[ "$(smoke_picture window)" != none ]'
  smoke_wait_for_still window 500
  smoke_answer Escape y
  smoke_wait_exit
}

# check_even MODE: how each window row and column is made of picture rows and
# columns, and how much of the window each of these covers.
check_even() {
  smoke_python '
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
picture = Image.open(sys.argv[2]).convert("RGB")
mode = sys.argv[3]
W, H = shot.size
box = Image.open(sys.argv[1]).convert("L").point(lambda v: 255 if v > 0 else 0).getbbox()
x0, y0, x1, y1 = box
area = shot.crop(box)
# The rows (or columns) of an image, each sampled at the given positions across.
def lines(image, axis, positions):
    px = image.load()
    w, h = image.size
    if axis == "rows":
        return [[px[x, y] for x in positions] for y in range(h)]
    return [[px[x, y] for y in positions] for x in range(w)]
def coverage(axis):
    across = 0 if axis == "rows" else 1
    other = picture.size[across]
    length = area.size[across]
    # Picture columns (for rows) sampled where the window shows them plainly: their middles.
    chosen = range(1, other - 1, 7)
    window = lines(area, axis, [int((c + 0.5) * length / other) for c in chosen])
    source = lines(picture, axis, list(chosen))
    count = len(source)
    cover = [0.0] * count
    worst_residual = 0
    plain = True
    for o, line in enumerate(window):
        centre = int((o + 0.5) * count / len(window))
        best = None
        for s in range(max(0, centre - 2), min(count - 1, centre + 2)):
            a, b = source[s], source[s + 1]
            num = den = 0.0
            for p, q, r in zip(a, b, line):
                for k in range(3):
                    num += (r[k] - p[k]) * (q[k] - p[k])
                    den += (q[k] - p[k]) ** 2
            w = min(1.0, max(0.0, num / den)) if den else 0.0
            res = max(abs(r[k] - (p[k] + w * (q[k] - p[k]))) for p, q, r in zip(a, b, line) for k in range(3))
            if best is None or res < best[0]:
                best = (res, s, w)
        res, s, w = best
        worst_residual = max(worst_residual, res)
        if 0.02 < w < 0.98:
            plain = False
        cover[s] += 1 - w
        cover[s + 1] += w
    even = len(window) / count
    deviation = max(abs(c - even) for c in cover[2:-2])
    return deviation, worst_residual, plain
for axis in ("rows", "columns"):
    deviation, residual, plain = coverage(axis)
    print("%s: coverage within %.2f of even, unexplained %d levels, plain copies %s" % (axis, deviation, residual, plain))
    if residual > 6:
        sys.exit("%s: window %s that no picture %s explain" % (mode, axis, axis))
    if mode == "sharp" and deviation > 0.3:
        sys.exit("sharp: picture %s cover the window unevenly (%.2f)" % (axis, deviation))
    if mode == "nearest" and not plain:
        sys.exit("nearest: blended window %s" % axis)
' "$SMOKE_DIR/window.png" "$SMOKE_DIR/picture.png" "$1"
}

for size in "960 720" "1000 750"; do
  shot_of "$size"
  check_even sharp || smoke_fail "sharp scaling at $size"
  shot_of "$size" --scaling nearest
  check_even nearest || smoke_fail "nearest scaling at $size"
done
