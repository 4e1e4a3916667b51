#!/usr/bin/env bash
# Runs every benchmark binary and gathers the ROW lines they print (see
# bench/ratio_table.h) into one Markdown table on stdout. Google Benchmark's
# own runs are kept short; each binary's whole output is kept in
# BUILD/bench-output/<name>.txt.
# usage: bench/table.sh [BUILD]   (default build-bench)
# Exits 1 when a benchmark fails or finds an output unequal to its yardstick's.
set -uo pipefail
build=${1:-build-bench}
out="$build/bench-output"
mkdir -p "$out"

rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
status=0
found=0
for bench in "$build"/bench/bench_*; do
  [[ -x $bench && -f $bench ]] || continue
  found=1
  name=$(basename "$bench")
  if ! "$bench" --benchmark_min_time=0.01 >"$out/$name.txt" 2>&1; then
    echo "$name failed; its output is in $out/$name.txt" >&2
    status=1
  fi
  grep -q '^ROW	' "$out/$name.txt" || echo "$name printed no ROW line" >&2
  grep '^ROW	' "$out/$name.txt" >>"$rows"
done
if [[ $found == 0 ]]; then
  echo "no benchmark binaries in $build/bench" >&2
  exit 1
fi

echo "| benchmark | ours (ms) | yardstick | yardstick (ms) | ratio | equal |"
echo "|---|---:|---|---:|---:|---|"
awk -F '\t' '{ printf "| %s | %.4g | %s | %.4g | %.3g | %s |\n", $2, $3, $4, $5, $6, $7 }' "$rows"
if awk -F '\t' '$7 != "yes" && $7 != "n/a" { bad = 1 } END { exit !bad }' "$rows"; then
  echo "some outputs differ from their yardstick's" >&2
  status=1
fi
# The import's quality table and goals (bench_import).
cat "$out"/*.txt | sed -n 's/^QUALITY\t//p'
exit $status
