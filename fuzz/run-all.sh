#!/usr/bin/env bash
# Runs every fuzz target of a build for a while:
#   fuzz/run-all.sh BUILD_DIR SECONDS
# Each target starts from its seeds (fuzz/seeds/<target>/) and keeps what it
# learns in fuzz/corpus-<target>/; crashing inputs go to BUILD_DIR/fuzz-artifacts/.
# The exit status is non-zero when a target found a failure.
set -uo pipefail
build=${1:?usage: run-all.sh BUILD_DIR SECONDS}
seconds=${2:?usage: run-all.sh BUILD_DIR SECONDS}
here=$(cd "$(dirname "$0")" && pwd)
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
status=0
found=0
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] && [ -f "$target" ] || continue
  found=1
  name=$(basename "$target")
  corpus="$here/corpus-$name"
  seeds="$here/seeds/$name"
  mkdir -p "$corpus"
  [ -d "$seeds" ] || seeds=
  echo "== $name for ${seconds}s"
  log="$artifacts/$name.log"
  if "$target" -max_total_time="$seconds" -timeout=20 -max_len=16384 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$name-" "$corpus" $seeds > "$log" 2>&1; then
    grep -E "^(stat::number_of_executed_units|Done)" "$log" || tail -n 2 "$log"
  else
    echo "FAILED: $name (log: $log)"
    grep -E "ERROR|SUMMARY|Test unit written" "$log" | head -n 5
    status=1
  fi
done
[ $found -eq 1 ] || { echo "no fuzz targets in $build/fuzz" >&2; exit 1; }
exit $status
