#!/usr/bin/env python3
"""Makes the tiny seed files of the fuzz targets in fuzz/seeds/<target>/.

    python3 fuzz/make_seeds.py

BMP and PCX seeds and the plain GIF are written by Pillow; the GIFs that need
exact control (interlace on a tiny picture, frames with transparency and
delays, local colour tables, a 16-colour table) by the encoder of
tools/make_samples.py. Needs Debian's python3-pil.
"""
import io
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from make_samples import lzw, sub_blocks  # noqa: E402

try:
    from PIL import Image
except ImportError:
    sys.exit("make_seeds.py needs Pillow (Debian package python3-pil)")

HERE = os.path.dirname(os.path.abspath(__file__))


def indexed(width, height, seed=1):
    im = Image.new("P", (width, height))
    im.putdata([(x * 7 + y * 13 + seed) % 256 for y in range(height) for x in range(width)])
    im.putpalette([(i * k) % 256 for i in range(256) for k in (1, 3, 5)])
    return im


def encoded(im, fmt, **options):
    out = io.BytesIO()
    im.save(out, fmt, **options)
    return out.getvalue()


def gif(width, height, frames, table_bits=8, global_table=True):
    """frames: (left, top, w, h, pixels, interlaced, delay, transparent, local_bits)."""
    flags = 0x80 | (table_bits - 1) if global_table else 0
    out = b"GIF89a" + struct.pack("<HHBBB", width, height, flags, 0, 0)
    if global_table:
        out += bytes((i * 5) % 256 for i in range(3 << table_bits))
    for left, top, w, h, pixels, interlaced, delay, transparent, local_bits in frames:
        gce_flags = 1 if transparent is not None else 0
        out += b"!\xf9\x04" + struct.pack("<BHB", gce_flags, delay, transparent or 0) + b"\0"
        packed = (0x40 if interlaced else 0) | (0x80 | (local_bits - 1) if local_bits else 0)
        out += b"," + struct.pack("<HHHHB", left, top, w, h, packed)
        if local_bits:
            out += bytes((i * 11) % 256 for i in range(3 << local_bits))
        if interlaced:
            rows = [pixels[r * w:(r + 1) * w] for r in range(h)]
            order = [r for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)) for r in range(start, h, step)]
            pixels = [p for r in order for p in rows[r]]
        out += b"\x08" + sub_blocks(lzw(pixels))
    return out + b";"


def psf1(height, glyphs=256, table=True):
    """A PSF1 font of `glyphs` glyphs 8 wide, with a 16-bit Unicode table."""
    out = bytes([0x36, 0x04, (1 if glyphs == 512 else 0) | (2 if table else 0), height])
    out += bytes((g * 37 + row * 11) % 256 for g in range(glyphs) for row in range(height))
    if table:
        for g in range(glyphs):
            entries = [g] + ([0xFFFE, g + 0x2500, 0x0301] if g % 50 == 0 else [])
            out += b"".join(struct.pack("<H", e) for e in entries + [0xFFFF])
    return out


def psf2(width, height, glyphs, table=True):
    """A PSF2 font with a UTF-8 table (multi-character sequences included)."""
    size = (width + 7) // 8 * height
    out = bytes([0x72, 0xB5, 0x4A, 0x86]) + struct.pack("<7I", 0, 32, 1 if table else 0, glyphs,
                                                          size, height, width)
    out += bytes((i * 29) % 256 for i in range(glyphs * size))
    if table:
        for g in range(glyphs):
            out += chr(0x20 + g).encode() + ("\u00e9".encode() if g == 3 else b"")
            out += (b"\xfe" + "e\u0301".encode() if g == 5 else b"") + b"\xff"
    return out


def write(target, name, data):
    folder = os.path.join(HERE, "seeds", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    for w, h in ((1, 1), (3, 2), (5, 3)):
        write("fuzz_bmp", f"pal8-{w}x{h}.bmp", encoded(indexed(w, h), "BMP"))
    short = bytearray(encoded(indexed(6, 4), "BMP")[:-5])
    short[2:6] = struct.pack("<I", len(short))  # the size field matches the cut file
    write("fuzz_bmp", "short-rows.bmp", bytes(short))

    write("fuzz_pcx", "320x2.pcx", encoded(indexed(320, 2), "PCX"))
    flat = Image.new("P", (320, 3), 200)
    flat.putpalette(list(range(256)) * 3)
    write("fuzz_pcx", "runs-320x3.pcx", encoded(flat, "PCX"))

    write("fuzz_psf", "psf1-8x16.psf", psf1(16))
    write("fuzz_psf", "psf1-512x8-plain.psf", psf1(8, 512, table=False))
    write("fuzz_psf", "psf2-12x24.psf", psf2(12, 24, 40))
    write("fuzz_psf", "psf2-8x16-plain.psf", psf2(8, 16, 20, table=False))

    write("fuzz_gif", "plain-4x4.gif", encoded(indexed(4, 4), "GIF", interlace=False))
    pixels = [(x + y) % 16 for y in range(9) for x in range(9)]
    write("fuzz_gif", "interlaced-9x9.gif", gif(9, 9, [(0, 0, 9, 9, pixels, True, 0, None, 0)], 4))
    write("fuzz_gif", "animated-transparent.gif", gif(6, 5, [
        (0, 0, 6, 5, [1] * 30, False, 10, None, 0),
        (2, 1, 3, 3, [2, 9, 2, 9, 9, 9, 2, 9, 2], False, 255, 9, 0)]))
    write("fuzz_gif", "local-tables.gif", gif(4, 2, [
        (0, 0, 4, 1, [0, 1, 2, 3], False, 0, None, 2),
        (0, 1, 4, 1, [3, 2, 1, 0], False, 0, None, 2)], global_table=False))
    write("fuzz_gif", "large-screen.gif", gif(700, 420, [(630, 390, 5, 4, list(range(20)), False, 0, None, 0)]))


if __name__ == "__main__":
    main()
