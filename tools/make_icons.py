#!/usr/bin/python3
"""Draws the application icon: a monitor whose 16:10 screen (320 x 200) shows a
low-resolution sunset in chunky pixels. Writes the scalable SVG and the PNG
sizes of the hicolor theme from the same list of shapes.

usage: tools/make_icons.py packaging/icons/hicolor
"""
import os
import sys

from PIL import Image, ImageDraw

GRID = 64  # the drawing's units; the SVG's viewBox

# The screen: 52 x 32.5 units, the proportions of 320 x 200, in 16 x 10 cells.
SCREEN_X, SCREEN_Y, SCREEN_W, SCREEN_H = 6.0, 11.0, 52.0, 32.5
COLS, ROWS = 16, 10
SKY = ["#1a1040", "#3a1860", "#6a2070", "#b03a60", "#e0603a", "#f8a040"]
SEA = ["#203080", "#1a2868", "#142050", "#101840"]
SUN = "#ffe060"
GLINT = "#d88040"
# A sun half under the horizon and its broken reflection on the sea.
SUN_CELLS = {(3, 10), (3, 11)} | {(4, c) for c in range(9, 13)} | {(5, c) for c in range(8, 14)}
GLINT_CELLS = {(6, c) for c in range(9, 13)} | {(7, 10), (7, 11), (8, 11), (9, 10)}


def shapes():
    """(kind, x0, y0, x1, y1, fill, radius) in drawing units, back to front."""
    out = [
        ("rect", 1.5, 6.5, 62.5, 48.5, "#2a2a33", 4.0),   # bezel edge
        ("rect", 2.5, 7.5, 61.5, 47.5, "#50505c", 3.2),   # bezel
        ("rect", 5.0, 10.0, 59.0, 44.5, "#0c0c10", 1.0),  # screen surround
        ("rect", 27.0, 48.5, 37.0, 54.0, "#3c3c46", 0.0),  # neck
        ("rect", 16.0, 54.0, 48.0, 58.5, "#50505c", 2.0),  # foot
        ("rect", 51.0, 45.2, 55.0, 46.8, "#60d060", 0.8),  # power light
    ]
    cw, ch = SCREEN_W / COLS, SCREEN_H / ROWS
    for r in range(ROWS):
        for c in range(COLS):
            if (r, c) in SUN_CELLS:
                fill = SUN
            elif (r, c) in GLINT_CELLS:
                fill = GLINT
            else:
                fill = SKY[r] if r < len(SKY) else SEA[r - len(SKY)]
            x, y = SCREEN_X + c * cw, SCREEN_Y + r * ch
            out.append(("rect", x, y, x + cw, y + ch, fill, 0.0))
    return out


def svg():
    parts = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{GRID}" height="{GRID}" '
        f'viewBox="0 0 {GRID} {GRID}" shape-rendering="crispEdges">',
        "  <title>mode13</title>",
    ]
    for _, x0, y0, x1, y1, fill, radius in shapes():
        corner = f' rx="{radius:g}"' if radius else ""
        parts.append(f'  <rect x="{x0:g}" y="{y0:g}" width="{x1 - x0:g}" height="{y1 - y0:g}"'
                     f'{corner} fill="{fill}"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def png(size):
    # Drawn 8 times larger and reduced, so that edges between units blend.
    big = size * 8
    scale = big / GRID
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for _, x0, y0, x1, y1, fill, radius in shapes():
        box = [round(x0 * scale), round(y0 * scale), round(x1 * scale) - 1, round(y1 * scale) - 1]
        if radius:
            draw.rounded_rectangle(box, radius=radius * scale, fill=fill)
        else:
            draw.rectangle(box, fill=fill)
    return image.resize((size, size), Image.Resampling.BOX)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "packaging/icons/hicolor"
    os.makedirs(f"{root}/scalable/apps", exist_ok=True)
    with open(f"{root}/scalable/apps/mode13.svg", "w") as out:
        out.write(svg())
    for size in (16, 32, 48, 64, 128, 256):
        os.makedirs(f"{root}/{size}x{size}/apps", exist_ok=True)
        png(size).save(f"{root}/{size}x{size}/apps/mode13.png", optimize=True)


if __name__ == "__main__":
    main()
