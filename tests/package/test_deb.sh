#!/usr/bin/env bash
# The Debian package from the build directory: built with CPack into a scratch
# folder, checked with lintian, unpacked into a throw-away root, its installed
# files validated (desktop entry, AppStream metadata, manual page, icons,
# completion) and its binary run headless on an installed sample and on bad
# input, beside the build tree's binary. Also the install rules' failures.
# usage: test_deb.sh BUILD_DIR BUILT_BINARY
set -euo pipefail
build=$(cd "$1" && pwd)
built=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/mode13-package.XXXXXX")
trap 'status=$?; if [ $status -ne 0 ]; then echo "kept $work for inspection" >&2; else rm -rf "$work"; fi' EXIT
chmod 755 "$work"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in cpack lintian dpkg-deb desktop-file-validate appstreamcli man; do
  command -v "$tool" > /dev/null || fail "$tool is missing (make deps installs it)"
done

# The package.
cpack --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(echo "$work"/out/mode13_*.deb)
[ -f "$deb" ] || fail "no package in $work/out"
# Not even an informational tag: the package's overrides name the kept ones.
# A debug build has no checked buffer functions (they need the optimiser).
lintian_options=(--display-info --fail-on error,warning,info)
if grep -qx 'CMAKE_BUILD_TYPE:[A-Z]*=Debug' "$build/CMakeCache.txt"; then
  lintian_options+=(--suppress-tags hardening-no-fortify-functions)
fi
lintian "${lintian_options[@]}" "$deb" > "$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian reports a tag"; }
depends=$(dpkg-deb -f "$deb" Depends)
for package in console-setup-linux libsdl2-2.0-0 libx11-6 libpng16-16 zlib1g libc6 libstdc++6; do
  [[ ", $depends" == *", $package "* || ", $depends," == *", $package,"* ]] ||
    fail "Depends lacks $package: $depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
chmod 755 "$root"
usr=$root/usr
samples=$usr/share/mode13/samples
mode13=$usr/bin/mode13
[ -x "$mode13" ] || fail "no binary in the package"

# The desktop entry and the AppStream metadata.
desktop=$usr/share/applications/mode13.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
for line in 'GenericName=Picture Editor' 'Exec=mode13 --from-menu %f' 'Terminal=false' \
    'Categories=Graphics;2DGraphics;RasterGraphics;' \
    'MimeType=image/gif;image/bmp;image/x-bmp;image/x-pcx;image/vnd.zbrush.pcx;' 'Icon=mode13' \
    'StartupWMClass=mode13'; do
  grep -qxF "$line" "$desktop" || fail "the desktop entry lacks $line"
done
metainfo=$usr/share/metainfo/org.example.mode13.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate: $metainfo"
# Its screenshots are the docs folder's pictures, of their sizes.
/usr/bin/python3 - "$metainfo" "$source_dir/docs" <<'PY' || fail "the metadata's screenshots are not the docs folder's"
import os, sys, xml.etree.ElementTree as t
from PIL import Image
images = t.parse(sys.argv[1]).getroot().findall("screenshots/screenshot/image")
assert images, "no screenshot"
for image in images:
    name = os.path.basename(image.text.strip())
    size = Image.open(os.path.join(sys.argv[2], name)).size
    assert size == (int(image.get("width")), int(image.get("height"))), (name, size)
PY
# This version is the metadata's newest release and the changelog's newest entry.
version=$("$mode13" --version | sed 's/^mode13 //')
grep -q "<release version=\"$version\"" "$metainfo" || fail "no release $version in $metainfo"
[ "$(grep -m1 '^## ' "$source_dir/CHANGELOG.md")" == "## $version — $(sed -n 's/.*<release version="'"$version"'" date="\([0-9-]*\)".*/\1/p' "$metainfo")" ] ||
  fail "CHANGELOG.md's newest entry is not $version of the metadata's date"
[[ "$(zcat "$usr/share/doc/mode13/changelog.gz")" == "mode13 ($version) "* ]] ||
  fail "the Debian changelog is not of $version"

# The icons: each PNG of its folder's size, the SVG well-formed.
for size in 16 32 48 64 128 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/mode13.png
  [ -f "$png" ] || fail "no $png"
  /usr/bin/python3 - "$png" "$size" <<'PY' || fail "$png is not $size x $size"
import struct, sys
data = open(sys.argv[1], "rb").read(24)
size = int(sys.argv[2])
assert data[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", data[16:24]) == (size, size)
PY
done
/usr/bin/python3 -c 'import sys, xml.etree.ElementTree as t; r = t.parse(sys.argv[1]).getroot(); assert r.tag.endswith("svg")' \
  "$usr/share/icons/hicolor/scalable/apps/mode13.svg" || fail "the SVG icon does not parse"

# ... and they are what tools/make_icons.py draws now (the same pixels).
/usr/bin/python3 "$source_dir/tools/make_icons.py" "$work/icons" > /dev/null
cmp -s "$work/icons/scalable/apps/mode13.svg" "$usr/share/icons/hicolor/scalable/apps/mode13.svg" ||
  fail "the SVG icon is not what tools/make_icons.py draws (make icons)"
/usr/bin/python3 - "$work/icons" "$usr/share/icons/hicolor" <<'PY' || fail "a PNG icon is not what tools/make_icons.py draws (make icons)"
import sys
from PIL import Image
for size in (16, 32, 48, 64, 128, 256):
    path = f"{size}x{size}/apps/mode13.png"
    drawn, installed = (Image.open(f"{root}/{path}").convert("RGBA") for root in sys.argv[1:])
    assert drawn.tobytes() == installed.tobytes(), path
PY

# The manual page renders without warnings, and it and the completion name
# every option that --help lists.
man_page=$usr/share/man/man1/mode13.1.gz
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_page" > "$work/man.txt" 2> "$work/man.err" ||
  fail "man -l failed"
[ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "man reports warnings"; }
for section in NAME SYNOPSIS OPTIONS KEYS 'EXIT STATUS' ENVIRONMENT FILES; do
  grep -qx "$section" "$work/man.txt" || fail "the manual page has no $section"
done
grep -q MODE13_FONT "$work/man.txt" && grep -q SDL_VIDEODRIVER "$work/man.txt" ||
  fail "the manual page's environment lacks MODE13_FONT or SDL_VIDEODRIVER"
grep -qF "${samples#$root}/" "$work/man.txt" || fail "the manual page does not name ${samples#$root}"
options=$("$mode13" --help | sed -n 's/^  \(--[a-z0-9-]*\).*/\1/p')
[ -n "$options" ] || fail "no options in --help"
completion=$usr/share/bash-completion/completions/mode13
completed=$(bash -c 'source "$1"; COMP_WORDS=(mode13 --); COMP_CWORD=1; _mode13; printf "%s\n" "${COMPREPLY[@]}"' _ "$completion")
for option in $options; do
  grep -qE -- "^ +$option( |$)" "$work/man.txt" || fail "the manual page lacks $option"
  grep -qxF -- "$option" <<< "$completed" || fail "the completion lacks $option"
done
for option in $completed; do
  grep -qxF -- "$option" <<< "$options" || fail "the completion offers $option, which --help lacks"
done

# The installed binary on an installed sample, headless: the same screen as
# the build tree's binary gives for the repository's sample; named on the
# command line from its folder and as the desktop opens it.
for sample in plasma.bmp sunset.pcx rings.gif; do
  [ -f "$samples/$sample" ] || fail "no sample $sample installed"
done
printf 'wait 50\n' > "$work/keys.txt"
(cd "$source_dir/samples" && "$built" --script "$work/keys.txt" --dump "$work/built" sunset.pcx > /dev/null)
(cd "$samples" && "$mode13" --script "$work/keys.txt" --dump "$work/installed" sunset.pcx > /dev/null) ||
  fail "the installed binary failed on sunset.pcx"
[ "$(cat "$work/installed/mode.txt")" == 13h ] || fail "the installed binary shows no picture"
cmp -s "$work/built/vram.bin" "$work/installed/vram.bin" || fail "the installed binary's screen differs"
(cd "$work" && HOME=$work "$mode13" --script "$work/keys.txt" --dump "$work/menu" --from-menu "$samples/sunset.pcx" > /dev/null)
cmp -s "$work/built/vram.bin" "$work/menu/vram.bin" || fail "--from-menu with an installed sample"

# Bad input gives the editor's own messages, as from the build tree: an
# unreadable file (unreadable also to root: run as nobody), a folder, a name
# that is no picture (the import's one line). The whole transcripts and error
# output are the same, and no picture is on the screen.
bad=$work/bad
mkdir "$bad"
cp "$source_dir/samples/sunset.pcx" "$bad/locked.pcx"
chmod 000 "$bad/locked.pcx"
mkdir "$bad/folder.gif"
printf 'not a picture\n' > "$bad/notes.txt"
chmod 777 "$bad"
printf 'wait 50 Enter\n' > "$work/answer.txt"
as_user() {
  if [ "$(id -u)" -eq 0 ]; then setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; else "$@"; fi
}
# Copies that nobody may run wherever the build tree lies.
mkdir "$work/built-bin"
cp "$built" "$work/built-bin/mode13"
for name in locked.pcx:'Error reading PCX file' folder.gif:'Could not find image FOLDER.GIF' \
    notes.txt:'notes.txt: not a picture of a known format'; do
  file=${name%%:*}
  message=${name#*:}
  for run in built:"$work/built-bin/mode13" installed:"$mode13"; do
    out=$bad/${run%%:*}-$file
    (cd "$bad" && as_user "${run#*:}" --script "$work/answer.txt" --dump "$out" "$file" \
      > /dev/null 2> "$out.stderr") || fail "${run#*:} on $file: exit status $?"
    cat "$out/transcript.txt" "$out.stderr" | grep -qF "$message" ||
      fail "${run#*:} on $file: no '$message'"
    # The text screen of a reader's message, or the empty graphics screen.
    if [ "$(cat "$out/mode.txt")" != 3 ] && [ -n "$(tr -d '\0' < "$out/vram.bin")" ]; then
      fail "${run#*:} on $file: a picture is on the screen"
    fi
  done
  cmp -s "$bad/built-$file/transcript.txt" "$bad/installed-$file/transcript.txt" &&
    cmp -s "$bad/built-$file.stderr" "$bad/installed-$file.stderr" ||
    fail "the installed binary's messages for $file differ"
done

# make install's rules: a staging root that cannot be made fails with the
# install tool's message and status; a missing one is made.
touch "$work/plain-file"
if DESTDIR=$work/plain-file/stage cmake --install "$build" --prefix /usr > "$work/install.log" 2>&1; then
  fail "an install under a plain file succeeded"
fi
grep -q "cannot create directory" "$work/install.log" || { cat "$work/install.log"; fail "no message from the install tool"; }
mkdir "$work/read-only"
chmod 555 "$work/read-only"
if as_user test -r "$build/cmake_install.cmake"; then
  if DESTDIR=$work/read-only/stage as_user cmake --install "$build" --prefix /usr > "$work/install.log" 2>&1; then
    fail "an install into a read-only folder succeeded"
  fi
  grep -q "cannot create directory" "$work/install.log" || { cat "$work/install.log"; fail "no message from the install tool"; }
else
  echo "not checked: an install into a read-only folder (nobody cannot read $build)"
fi
DESTDIR=$work/new/stage cmake --install "$build" --prefix /opt/mode13 > "$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "an install into a new staging root failed"; }
for path in bin/mode13 share/applications/mode13.desktop share/man/man1/mode13.1.gz \
    share/mode13/samples/sunset.pcx share/icons/hicolor/48x48/apps/mode13.png; do
  [ -f "$work/new/stage/opt/mode13/$path" ] || fail "PREFIX and DESTDIR: no $path"
done
echo "package checks passed: $(basename "$deb")"
