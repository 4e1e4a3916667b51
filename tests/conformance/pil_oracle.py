#!/usr/bin/env python3
"""The independent side of the corpus conformance test.

    pil_oracle.py CORPUS TABLE OUT

For every row of TABLE (tab-separated: path, outcome, note) whose outcome is
"shown", writes OUT/<row number>.expect, the screen and colour table that
loading the file must give:

    64,000 bytes  the screen: one colour index per pixel, 320 per row
       768 bytes  the colour table: 6-bit red, green, blue of each entry
       256 bytes  for each entry 1 when the file sets it, 0 when it keeps the
                  colours of the mode switch, 2 when the file sets it from bytes
                  that no decoder gives a meaning to (not compared)

Pillow decodes the pixels (the colour indices of every GIF image, the BMP and
PCX pictures) and the BMP and PCX palettes. On top of that this script applies
the editor's own rules: the picture at the top-left corner; a PCX's rows below
the picture keep the target's zeros; GIF colour tables, global and local, go to
the colour table in file order; GIF images are drawn in file order over one
another, transparent pixels leaving what is below; logical-screen pixel (X, Y)
lands on (X // f, Y // f) for the reduction factor f, the last drawn winning;
interlaced rows are drawn in their pass order; a non-interlaced image whose
rows reach below the screen ends the reading after its last row on screen.
"""
import io
import os
import struct
import sys

try:
    from PIL import Image, ImageFile
except ImportError:
    sys.exit("pil_oracle.py needs Pillow (Debian package python3-pil)")

ImageFile.LOAD_TRUNCATED_IMAGES = True
W, H = 320, 200
PASSES = ((0, 8), (4, 8), (2, 4), (1, 2))


class Expect:
    def __init__(self):
        self.screen = bytearray(W * H)
        self.dac = bytearray(768)
        self.flags = bytearray(256)

    def set_colour(self, entry, red, green, blue, flag=1):
        self.dac[entry * 3:entry * 3 + 3] = bytes((red >> 2, green >> 2, blue >> 2))
        self.flags[entry] = flag

    def colour_table(self, table):
        for entry in range(len(table) // 3):
            self.set_colour(entry, *table[entry * 3:entry * 3 + 3])

    def picture(self, im):
        """Pillow's decode of a still picture at the top-left corner, with its palette."""
        width, height = im.size
        indices = im.tobytes()
        for y in range(min(height, H)):
            self.screen[y * W:y * W + min(width, W)] = indices[y * width:y * width + min(width, W)]
        palette = im.getpalette() if im.mode == "P" else [v for i in range(256) for v in (i, i, i)]
        for entry in range(256):
            if entry * 3 < len(palette):
                self.set_colour(entry, *palette[entry * 3:entry * 3 + 3])
            else:
                self.flags[entry] = 2  # past a short colour table: file bytes of no meaning

    def write(self, path):
        with open(path, "wb") as out:
            out.write(self.screen + self.dac + self.flags)


def open_still(path):
    im = Image.open(path)
    im.load()
    if im.mode not in ("P", "L"):
        raise ValueError(f"Pillow decodes it as {im.mode}, not as colour indices")
    return im


def expect_still(path):
    expect = Expect()
    expect.picture(open_still(path))
    return expect


# --- GIF ---------------------------------------------------------------------

def sub_blocks(data, pos):
    """The sub-blocks from pos and the position after their terminator."""
    blocks = []
    while data[pos]:
        blocks.append(data[pos + 1:pos + 1 + data[pos]])
        pos += 1 + data[pos]
    return blocks, pos + 1


def gif_structure(data):
    """Screen size, global table and the images with what precedes each."""
    if data[:6] not in (b"GIF87a", b"GIF89a"):
        raise ValueError("not a GIF")
    width, height, packed = struct.unpack_from("<HHB", data, 6)
    pos = 13
    global_table = b""
    if packed & 0x80:
        global_table = data[pos:pos + (3 << ((packed & 7) + 1))]
        pos += len(global_table)
    images, transparent = [], None
    while data[pos] != 0x3B:
        introducer, pos = data[pos], pos + 1
        if introducer == 0x21:
            label = data[pos]
            blocks, pos = sub_blocks(data, pos + 1)
            for block in blocks if label == 0xF9 else []:
                if block[0] & 1:
                    transparent = block[3]
        elif introducer == 0x2C:
            left, top, w, h, flags = struct.unpack_from("<HHHHB", data, pos)
            pos += 9
            local = b""
            if flags & 0x80:
                local = data[pos:pos + (3 << ((flags & 7) + 1))]
                pos += len(local)
            start = pos
            _, pos = sub_blocks(data, pos + 1)
            images.append(dict(left=left, top=top, width=w, height=h, interlaced=bool(flags & 0x40),
                               local=local, transparent=transparent, lzw=data[start:pos]))
            transparent = None
        else:
            raise ValueError(f"block introducer {introducer:#x}")
    return width, height, global_table, images


def decode_image(image):
    """Pillow's colour indices of one image, None where the data gave no pixel."""
    def alone(fill):
        # The image alone in a GIF of its size, starting from `fill` everywhere.
        w, h = image["width"], image["height"]
        head = b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF7, 0, 0) + bytes(768)
        control = b"!\xf9\x04\x01\x00\x00" + bytes((fill,)) + b"\x00"
        descriptor = b"," + struct.pack("<HHHHB", 0, 0, w, h, 0x40 if image["interlaced"] else 0)
        im = Image.open(io.BytesIO(head + control + descriptor + image["lzw"] + b";"))
        im.load()
        return im.tobytes()

    zeros, ones = alone(0), alone(255)
    return [a if a == b else None for a, b in zip(zeros, ones)]


def expect_gif(path):
    with open(path, "rb") as f:
        data = f.read()
    width, height, global_table, images = gif_structure(data)
    f = max(1, width // W, height // H)
    expect = Expect()
    expect.colour_table(global_table)
    for image in images:
        expect.colour_table(image["local"])
        w, h = image["width"], image["height"]
        if w == 0 or h == 0:
            continue
        pixels = decode_image(image)
        rows = [r for start, step in PASSES for r in range(start, h, step)] if image["interlaced"] else range(h)
        for r in rows:
            row = pixels[r * w:(r + 1) * w]
            y = image["top"] + r
            for c, v in enumerate(row):
                x = image["left"] + c
                if v is not None and v != image["transparent"] and x // f < W and y // f < H:
                    expect.screen[(y // f) * W + x // f] = v
            if not image["interlaced"] and None not in row and (y + 1) // f >= H:
                return expect  # the last screen row is done: nothing more is read
    return expect


EXPECTERS = {".bmp": expect_still, ".pcx": expect_still, ".gif": expect_gif}


def main():
    corpus, table, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    failed = 0
    with open(table, encoding="utf-8") as rows:
        for number, line in enumerate(rows, 1):
            fields = line.rstrip("\n").split("\t")
            if line.startswith("#") or len(fields) < 2 or fields[1] != "shown":
                continue
            path = os.path.join(corpus, fields[0])
            try:
                EXPECTERS[os.path.splitext(path)[1].lower()](path).write(os.path.join(out, f"{number}.expect"))
            except Exception as error:  # reported, and the test fails on the missing file
                print(f"{fields[0]}: {error}", file=sys.stderr)
                failed += 1
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
