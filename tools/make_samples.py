#!/usr/bin/env python3
"""Makes the sample pictures in samples/ (or the folder given).

    python3 tools/make_samples.py [FOLDER]

plasma.bmp     320 x 200 plasma, 8-bit BMP (written by Pillow)
sunset.pcx     320 x 200 sunset over the sea, 256-colour PCX (Pillow)
rings.gif      320 x 200 interference rings, GIF (Pillow)
tunnel.gif     320 x 200 checkered tunnel, interlaced GIF (Pillow)
mandel.gif     960 x 600 Mandelbrot set, shown at a third of its size (Pillow)
bounce.gif     320 x 200 animation of a ball over a chequered floor; every frame
               after the first covers only where the ball was and is, with the
               unchanged pixels transparent (written by the small encoder below).
               No frame reaches the bottom row: the reader stops at the first
               image that runs past the bottom of the screen, so the first
               frame is 199 rows tall and the animation plays to its end

Everything is computed, so the output is the same on every run. Needs Debian's
python3-pil.
"""
import math
import os
import struct
import sys

try:
    from PIL import Image
except ImportError:
    sys.exit("make_samples.py needs Pillow (Debian package python3-pil)")

W, H = 320, 200


def picture(width, height, pixels, palette):
    im = Image.new("P", (width, height))
    im.putdata(pixels)
    im.putpalette([max(0, min(255, int(c))) for rgb in palette for c in rgb])
    return im


def plasma():
    palette = [(128 + 127 * math.sin(math.pi * i / 64),
                128 + 127 * math.sin(math.pi * i / 64 + 2.1),
                128 + 127 * math.sin(math.pi * i / 128 + 4.2)) for i in range(256)]
    pixels = []
    for y in range(H):
        for x in range(W):
            v = (math.sin(x / 16.0) + math.sin(y / 8.0) + math.sin((x + y) / 16.0)
                 + math.sin(math.hypot(x - 160, y - 100) / 8.0))
            pixels.append(int((v + 4) * 32) % 256)
    return picture(W, H, pixels, palette)


def mix(a, b, t):
    return tuple(p + (q - p) * t for p, q in zip(a, b))


def sunset():
    # 0-95 sky, 96-127 sun, 128-223 sea, 224-255 mountains.
    sky = [mix((20, 10, 60), (255, 120, 40), i / 95) for i in range(96)]
    sun = [mix((255, 200, 60), (255, 250, 200), i / 31) for i in range(32)]
    sea = [mix((255, 110, 60), (10, 20, 70), i / 95) for i in range(96)]
    hills = [mix((10, 5, 25), (60, 30, 70), i / 31) for i in range(32)]
    palette = sky + sun + sea + hills
    horizon = 130
    pixels = []
    for y in range(H):
        for x in range(W):
            ridge = horizon - 18 - 12 * math.sin(x / 37.0) - 7 * math.sin(x / 13.0 + 1)
            if y < horizon:
                d = math.hypot(x - 200, y - 105)
                if d < 34 and not (y > 100 and (y // 4) % 2 == 0):
                    colour = 96 + int(31 * (1 - d / 34))
                elif y > ridge and x < 150 or y > ridge + 20:
                    colour = 224 + int(31 * (y - ridge) / max(1, horizon - ridge))
                else:
                    colour = int(95 * y / horizon)
                pixels.append(max(0, min(255, colour)))
            else:
                depth = (y - horizon) / (H - horizon)
                wave = math.sin(x / (6 + 20 * depth) + y * 1.7) * 6 * (1 - depth)
                glow = abs(x - 200 + wave) < 34 * (1 - depth * 0.6) and (y % 3) != 0
                colour = 96 + 16 if glow and depth < 0.8 else 128 + int(95 * depth)
                pixels.append(colour)
    return picture(W, H, pixels, palette)


def rainbow(i, phase=0.0):
    a = 2 * math.pi * i / 256 + phase
    return (128 + 127 * math.cos(a), 128 + 127 * math.cos(a - 2.094), 128 + 127 * math.cos(a + 2.094))


def rings():
    palette = [rainbow(i) for i in range(256)]
    pixels = []
    for y in range(H):
        for x in range(W):
            d1 = math.hypot(x - 100, y - 80)
            d2 = math.hypot(x - 230, y - 130)
            pixels.append(int((math.sin(d1 / 5) + math.sin(d2 / 7) + 2) * 63.75) % 256)
    return picture(W, H, pixels, palette)


def tunnel():
    palette = [mix((0, 0, 0), (90, 200, 255), (i % 128) / 127) if i < 128 else
               mix((0, 0, 0), (255, 140, 40), (i % 128) / 127) for i in range(256)]
    pixels = []
    for y in range(H):
        for x in range(W):
            dx, dy = x - 160, (y - 100) * 1.2
            d = math.hypot(dx, dy) + 0.5
            u = int(900 / d) % 2
            v = int((math.atan2(dy, dx) / math.pi + 1) * 8) % 2
            shade = min(127, int(d * 1.1))
            pixels.append(((u + v) % 2) * 128 + shade)
    return picture(W, H, pixels, palette)


def gradient(stops, t):
    t = (t % 1.0) * len(stops)
    i = int(t)
    return mix(stops[i], stops[(i + 1) % len(stops)], t - i)


def mandelbrot(width=960, height=600):
    stops = [(0, 7, 100), (32, 107, 203), (237, 255, 255), (255, 170, 0), (40, 2, 40)]
    palette = [(0, 0, 0)] + [gradient(stops, i / 64) for i in range(1, 256)]
    pixels = []
    for y in range(height):
        ci = (y - height / 2) * 2.4 / height
        for x in range(width):
            cr = (x - width * 0.62) * 2.4 / height
            zr = zi = 0.0
            n = 0
            while n < 64 and zr * zr + zi * zi < 4:
                zr, zi = zr * zr - zi * zi + cr, 2 * zr * zi + ci
                n += 1
            pixels.append(0 if n == 64 else 1 + (n * 2) % 255)
    return picture(width, height, pixels, palette)


# --- A small GIF encoder, for the animation whose frames need exact control ---

class BitWriter:
    def __init__(self):
        self.data = bytearray()
        self.acc = 0
        self.bits = 0

    def write(self, code, size):
        self.acc |= code << self.bits
        self.bits += size
        while self.bits >= 8:
            self.data.append(self.acc & 0xFF)
            self.acc >>= 8
            self.bits -= 8

    def flush(self):
        if self.bits:
            self.data.append(self.acc & 0xFF)
        return bytes(self.data)


def lzw(pixels, min_size=8):
    clear, end = 1 << min_size, (1 << min_size) + 1
    out = BitWriter()
    size, next_code, table = min_size + 1, end + 1, {}
    out.write(clear, size)
    prefix = None
    for p in pixels:
        if prefix is None:
            prefix = p
            continue
        if (prefix, p) in table:
            prefix = table[(prefix, p)]
            continue
        out.write(prefix, size)
        table[(prefix, p)] = next_code
        if next_code == 1 << size and size < 12:
            size += 1
        next_code += 1
        if next_code == 4096:
            out.write(clear, size)
            size, next_code, table = min_size + 1, end + 1, {}
        prefix = p
    out.write(prefix, size)
    if next_code == 1 << size and size < 12:
        size += 1
    out.write(end, size)
    return out.flush()


def sub_blocks(data):
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    return blocks + b"\0"


def gif_frame(left, top, width, height, pixels, delay, transparent=None):
    flags = 1 if transparent is not None else 0
    gce = b"!\xf9\x04" + struct.pack("<BHB", flags, delay, transparent or 0) + b"\0"
    descriptor = b"," + struct.pack("<HHHHB", left, top, width, height, 0)
    return gce + descriptor + b"\x08" + sub_blocks(lzw(pixels))


def bounce():
    # 0-63 floor and sky, 64-127 ball shades, 255 transparent.
    palette = [(0, 0, 0)] * 256
    for i in range(32):
        palette[i] = mix((30, 40, 90), (150, 190, 255), i / 31)      # sky
        palette[32 + i] = mix((40, 90, 40), (120, 220, 120), i / 31)  # floor
    for i in range(64):
        palette[64 + i] = mix((120, 0, 0), (255, 230, 220), (i / 63) ** 2)
    palette[255] = (255, 0, 255)
    floor_y = 150

    def background(x, y):
        if y < floor_y:
            return int(31 * y / floor_y)
        depth = (y - floor_y + 1) / (H - floor_y)
        cell = (math.floor((x - 160) / (40 * depth)) + math.floor(6 / depth)) % 2
        return 32 + int(20 * depth) + 11 * cell

    def ball_at(frame, count):
        t = frame / count
        return 30 + int(260 * t), int(floor_y - 18 - 110 * abs(math.cos(math.pi * t * 2)))

    def ball(x, y, cx, cy, r=18):
        dx, dy = x - cx, y - cy
        if dx * dx + dy * dy > r * r:
            return None
        light = math.hypot(dx + 7, dy + 7) / (2 * r)
        return 64 + int(63 * max(0.0, 1 - light))

    count = 24
    frames = []
    rows = H - 1
    full = [background(x, y) for y in range(rows) for x in range(W)]
    cx, cy = ball_at(0, count)
    for y in range(rows):
        for x in range(W):
            b = ball(x, y, cx, cy)
            if b is not None:
                full[y * W + x] = b
    frames.append(gif_frame(0, 0, W, rows, full, 4))
    for k in range(1, count + 1):
        ox, oy = cx, cy
        cx, cy = ball_at(k % count, count)
        left, top = max(0, min(ox, cx) - 19), max(0, min(oy, cy) - 19)
        right, bottom = min(W, max(ox, cx) + 20), min(rows, max(oy, cy) + 20)
        pixels = []
        for y in range(top, bottom):
            for x in range(left, right):
                b = ball(x, y, cx, cy)
                if b is None and ball(x, y, ox, oy) is not None:
                    b = background(x, y)
                pixels.append(255 if b is None else b)
        frames.append(gif_frame(left, top, right - left, bottom - top, pixels, 4, 255))
    screen = b"GIF89a" + struct.pack("<HHBBB", W, H, 0xF7, 0, 0)
    table = bytes(max(0, min(255, int(c))) for rgb in palette for c in rgb)
    return screen + table + b"".join(frames) + b";"


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "samples")
    os.makedirs(folder, exist_ok=True)
    path = lambda name: os.path.join(folder, name)
    plasma().save(path("plasma.bmp"))
    sunset().save(path("sunset.pcx"))
    rings().save(path("rings.gif"), interlace=False, optimize=False)
    tunnel().save(path("tunnel.gif"), interlace=True, optimize=False)
    mandelbrot().save(path("mandel.gif"), interlace=False, optimize=False)
    with open(path("bounce.gif"), "wb") as f:
        f.write(bounce())


if __name__ == "__main__":
    main()
