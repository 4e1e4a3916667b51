#!/usr/bin/env python3
"""Reads captures back with Pillow and checks them against the headless dump.

    capture_check.py shot PNG DUMP [ASPECT]    the screenshot is the dump's vram and DAC
    capture_check.py text PNG DUMP             a text screenshot: 16 colours, the dump's text
    capture_check.py frames GIF OUT            the composited frames and their delays, to OUT
    capture_check.py wav WAV TONES             the WAV's tones are the dump's tones.txt
"""
import math
import sys
import wave

from PIL import Image, ImageSequence


def dac_rgb(dac, i):
    return tuple(((v & 63) << 2) | ((v & 63) >> 4) for v in dac[i * 3:i * 3 + 3])


def check_shot(png, dump, aspect="6,5"):
    im = Image.open(png)
    assert im.mode == "P" and im.size == (320, 200), (im.mode, im.size)
    assert im.info.get("aspect") == tuple(int(a) for a in aspect.split(",")), im.info
    vram = open(f"{dump}/vram.bin", "rb").read()
    dac = open(f"{dump}/dac.bin", "rb").read()
    assert im.tobytes() == vram, "pixels differ from vram.bin"
    palette = im.getpalette()
    for i in range(256):
        assert tuple(palette[i * 3:i * 3 + 3]) == dac_rgb(dac, i), f"palette entry {i}"


def check_text(png, dump):
    im = Image.open(png)
    assert im.mode == "P" and im.size == (720, 400), (im.mode, im.size)
    assert len(im.getpalette()) == 16 * 3, len(im.getpalette())
    assert im.info.get("aspect") == (27, 20), im.info
    screen = Image.open(f"{dump}/screen.png").convert("RGB")
    shot = im.convert("RGB")
    # The dump draws 8-dot cells: the shot's ninth column of each cell aside,
    # the same dots (the cursor row aside, which blinks).
    for y in range(400):
        for x in range(640):
            cell, dot = divmod(x, 8)
            if y % 16 >= 13:
                continue
            assert shot.getpixel((cell * 9 + dot, y)) == screen.getpixel((x, y)), (x, y)


def frames(gif, out):
    im = Image.open(gif)
    raw = open(gif, "rb").read()
    lines = [f"size {im.size[0]} {im.size[1]} aspect {raw[12]} loop {im.info.get('loop')}"]
    at = 0
    for n, frame in enumerate(ImageSequence.Iterator(im)):
        rgb = frame.convert("RGB")
        rgb.save(f"{out}/frame{n:04d}.png")
        lines.append(f"frame {n} at {at} delay {frame.info['duration']}")
        at += frame.info["duration"]
    lines.append(f"end {at}")
    open(f"{out}/frames.txt", "w").write("\n".join(lines) + "\n")


def square_wave(frequency, ticks, rate, amplitude):
    """A tone as the speaker plays it: its length in 1/32 clock ticks, the
    wave high for the first half period."""
    seconds = math.floor(max(ticks, 0) * 32 + 0.5) / 32 * 0.054925493
    count = math.floor(seconds * rate + 0.5)
    return bytes(128 + amplitude if int(2 * n * frequency / rate) % 2 == 0 else 128 - amplitude
                 for n in range(count))


def check_wav(path, tones_txt):
    with wave.open(path) as w:
        assert (w.getnchannels(), w.getsampwidth(), w.getframerate()) == (1, 1, 44100)
        samples = w.readframes(w.getnframes())
    expected = [tuple(float(v) for v in line.split()) for line in open(tones_txt) if line.strip()]
    # Each tone starts after silence or right where the one before it ended.
    at = 0
    for n, (frequency, ticks) in enumerate(expected):
        while at < len(samples) and samples[at] == 128:
            at += 1
        wave_bytes = square_wave(frequency, ticks, 44100, 6000 // 256)
        assert samples[at:at + len(wave_bytes)] == wave_bytes, f"tone {n} ({frequency} Hz) at {at}"
        at += len(wave_bytes)
    assert all(v == 128 for v in samples[at:]), "sound after the last tone"
    print(len(expected), "tones,", len(samples), "samples")


if __name__ == "__main__":
    {"shot": check_shot, "text": check_text, "frames": frames, "wav": check_wav}[sys.argv[1]](*sys.argv[2:])
