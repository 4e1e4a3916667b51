# Files of 2 GB (sparse: they take no room on disk) are refused or loaded
# from what their readers need, not read whole: the editor's memory stays
# far below the file's size.
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3

# peak_kb 'script': runs the editor headless and prints its peak resident
# memory in kilobytes.
peak_kb() {
  printf '%s\n' "$1" > script.txt
  rm -rf dump
  "$PYTHON" - "$MODE13" <<'PY'
import resource, subprocess, sys
subprocess.run([sys.argv[1], "--script", "script.txt", "--dump", "dump"],
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
PY
}

kTwoGigabytes=$(( 2 << 30 ))
# A file whose every byte is zero, and real pictures with 2 GB of zeros after
# them; each line: file, what the load shows.
truncate -s "$kTwoGigabytes" zero.gif zero.bmp zero.pcx
for sample in sunset.pcx bounce.gif plasma.bmp; do
  cp "$MODE13_SOURCE_DIR/samples/$sample" "long-$sample"
  truncate -s "$kTwoGigabytes" "long-$sample"
done
while read -r name shown; do
  kb=$(peak_kb "F3 \"$name\" Enter wait 100")
  [ "$kb" -lt 100000 ] || fail "loading $name took $kb kB of memory"
  case $shown in
    picture) assert_eq "$(cat dump/mode.txt)" 13h "mode after loading $name" ;;
    *) assert_contains dump/transcript.txt "$shown" ;;
  esac
done <<'LIST'
zero.gif Wrong GIF version
zero.pcx Wrong PCX version
zero.bmp Unable to display image...
long-plasma.bmp Unable to display image...
long-sunset.pcx picture
long-bounce.gif picture
LIST
