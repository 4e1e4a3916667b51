# Captures of headless runs, read back with Pillow: screenshots against the
# dump, recordings against the screens shot while they ran and the dump at
# their end, the WAV against tones.txt, and the faults.
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3
"$PYTHON" -c 'import PIL' 2> /dev/null || fail "python3-pil is needed"
check() { "$PYTHON" "$E2E_DIR/capture_check.py" "$@"; }
cp "$MODE13_SOURCE_DIR/samples/sunset.pcx" .

# Screenshots: the pixels are video memory, the palette the DAC as shown, and
# the pixel shape 5:6 (or square).
run_mode13 'F3 "sunset.pcx" Enter wait 500 4 wait 200 shot g.png'
assert_eq "$STATUS" 0 "shot run"
check shot g.png dump || fail "graphics screenshot"
run_mode13 'F3 "sunset.pcx" Enter wait 500 shot square.png' --square-pixels
check shot square.png dump 1,1 || fail "square-pixel screenshot"
run_mode13 'F1 wait 500 shot help.png'
check text help.png dump || fail "text screenshot"

# A recording of palettes flipped and a mirror's reveal: each screen shot
# while it ran is the composited frame of that time; every frame of the
# reveal holds only pixels of the screens before and after it.
script='F3 "sunset.pcx" Enter wait 1000 record r.gif
1 wait 500 shot s1.png
2 wait 500 shot s2.png
X wait 3000 shot s3.png
stop'
run_mode13 "$script"
assert_eq "$STATUS" 0 "recording run"
mkdir frames && check frames r.gif frames || fail "r.gif does not read back"
"$PYTHON" - <<'PY' || fail "recorded frames differ from the display"
from PIL import Image
lines = open("frames/frames.txt").read().split("\n")
assert lines[0] == "size 320 200 aspect 38 loop 0", lines[0]
starts = [(int(l.split()[3]), int(l.split()[1])) for l in lines if l.startswith("frame")]
delays = [int(l.split()[5]) for l in lines if l.startswith("frame")]
assert all(d >= 20 for d in delays), delays
def at(ms):
    n = max(f for t, f in starts if t <= ms)
    return Image.open(f"frames/frame{n:04d}.png").convert("RGB")
def shot(name):
    return Image.open(name).convert("RGB")
for ms, name in ((450, "s1.png"), (950, "s2.png"), (3950, "s3.png")):
    assert at(ms).tobytes() == shot(name).tobytes(), f"{name} is not the frame at {ms} ms"
before, after = shot("s2.png").tobytes(), shot("s3.png").tobytes()
reveal = [f for t, f in starts if 1000 < t < 3950]
assert len(reveal) >= 10, f"{len(reveal)} frames of the reveal"
for n in reveal:
    frame = Image.open(f"frames/frame{n:04d}.png").convert("RGB").tobytes()
    assert all(p in (b, a) for p, b, a in zip(frame[0::3], before[0::3], after[0::3])), n
PY
# The palette flips are colour tables of their own: the GIF holds local ones.
"$PYTHON" - <<'PY' || fail "no local colour tables"
raw = open("r.gif", "rb").read()
at, local = 13 + 768, 0
while raw[at] != 0x3B:
    if raw[at] == 0x21:
        at += 2
        while raw[at]:
            at += raw[at] + 1
        at += 1
    else:
        flags = raw[at + 9]
        local += flags >> 7
        at += 10 + (3 * (2 << (flags & 7)) if flags & 0x80 else 0) + 1
        while raw[at]:
            at += raw[at] + 1
        at += 1
assert local >= 2, local
PY
cp r.gif first.gif && cp r.wav first.wav && rm r.gif r.wav
run_mode13 "$script"
cmp -s r.gif first.gif && cmp -s r.wav first.wav || fail "the same script gave other bytes"

# The whole run: text screens and graphics in one 640 x 400 recording, whose
# last frame is the dump's screen doubled; the tones beside it, as long as it.
run_mode13 'F3 "sunset.pcx" Enter wait 1000 Y wait 2000' --record whole.gif
assert_eq "$STATUS" 0 "--record run"
mkdir whole && check frames whole.gif whole || fail "whole.gif does not read back"
check wav whole.wav dump/tones.txt || fail "whole.wav does not hold the tones"
"$PYTHON" - <<'PY' || fail "the whole run's recording"
import wave
from PIL import Image
lines = open("whole/frames.txt").read().split("\n")
assert lines[0] == "size 640 400 aspect 38 loop 0", lines[0]
last = max(int(l.split()[1]) for l in lines if l.startswith("frame"))
frame = Image.open(f"whole/frame{last:04d}.png").convert("RGB")
screen = Image.open("dump/screen.png").convert("RGB").resize((640, 400), Image.NEAREST)
assert frame.tobytes() == screen.tobytes(), "last frame"
first = Image.open("whole/frame0000.png").convert("RGB")
assert len(set(first.getdata())) <= 16, "the first frame is not the text screen"
end_ms = int([l for l in lines if l.startswith("end")][0].split()[1])
with wave.open("whole.wav") as w:
    wav_ms = w.getnframes() * 1000 / w.getframerate()
assert abs(wav_ms - end_ms) <= 20, (wav_ms, end_ms)
PY

# A recording begun in graphics mode that a text screen comes into is
# widened: its frames so far doubled, the text in 8-dot cells.
run_mode13 'F3 "sunset.pcx" Enter wait 500 record w.gif wait 300 shot w1.png F1 wait 500 Esc wait 500 shot w2.png stop'
assert_eq "$STATUS" 0 "widened recording run"
mkdir widened && check frames w.gif widened || fail "w.gif does not read back"
"$PYTHON" - <<'PY' || fail "the widened recording"
from PIL import Image
lines = open("widened/frames.txt").read().split("\n")
assert lines[0] == "size 640 400 aspect 38 loop 0", lines[0]
frames = [(int(l.split()[3]), int(l.split()[1])) for l in lines if l.startswith("frame")]
def at(ms):
    n = max(f for t, f in frames if t <= ms)
    return Image.open(f"widened/frame{n:04d}.png").convert("RGB")
def doubled(name):
    return Image.open(name).convert("RGB").resize((640, 400), Image.NEAREST)
assert at(250).tobytes() == doubled("w1.png").tobytes(), "the frame before the text screen"
assert len(set(at(600).getdata())) <= 16, "the help screen"
assert at(frames[-1][0]).tobytes() == doubled("w2.png").tobytes(), "the last frame"
PY

# Faults: a name that exists as anything is never written over; a folder that
# cannot be written to; a disk that fills up during a recording.
echo keep > exists.png
mkdir dir.gif
ln -s nowhere dangling.png
for name in exists.png dir.gif dangling.png /dev/full; do
  token=shot
  case $name in *.gif) token=record ;; esac
  run_mode13 "F3 \"sunset.pcx\" Enter wait 500 $token $name wait 500"
  assert_eq "$STATUS" 1 "$token $name"
  assert_contains "$WORK/stderr.txt" "cannot write $(basename "$name"): File exists"
done
assert_eq "$(cat exists.png)" keep "exists.png was written over"
[ -L dangling.png ] && [ ! -e nowhere ] || fail "the symlink's target was written"
mkdir locked && chmod 555 locked
as_user=()
if [ "$(id -u)" = 0 ]; then
  # Root writes anywhere: the folder is shut for an ordinary user instead.
  chmod 755 "$WORK" && chmod 644 "$WORK/sunset.pcx"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
printf '%s\n' 'F3 "sunset.pcx" Enter wait 500 shot locked/a.png record locked/b.gif wait 500' > ro.txt
STATUS=0
"${as_user[@]}" "$MODE13" --script ro.txt > /dev/null 2> ro.err || STATUS=$?
assert_eq "$STATUS" 1 "read-only folder"
assert_contains ro.err "cannot write a.png: Permission denied"
assert_contains ro.err "cannot write b.gif: Permission denied"
[ -z "$(ls locked)" ] || fail "files in the read-only folder"
# A file size limit stands for a full disk; SIGXFSZ ignored, the write fails.
STATUS=0
(trap '' XFSZ; printf '%s\n' 'F3 "sunset.pcx" Enter wait 500 record full.gif 1 2 3 4 5 X wait 3000 stop' > full.txt
 exec prlimit --fsize=60000 "$MODE13" --script full.txt > /dev/null 2> full.err) || STATUS=$?
assert_eq "$STATUS" 1 "recording onto a full disk"
assert_contains full.err "full.gif stopped: cannot write the recording: File too large"
mkdir full && check frames full.gif full || fail "the stopped recording is no valid GIF"
[ "$(file_size full.gif)" -le 60000 ] || fail "full.gif passed the limit"
