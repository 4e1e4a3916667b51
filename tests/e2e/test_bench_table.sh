# bench/table.sh, the table of `make bench`, on stand-in benchmarks: their ROW
# lines in one Markdown table, the rest of their output set aside, and a
# failure for a benchmark that fails or finds its output unequal.
table="$MODE13_SOURCE_DIR/bench/table.sh"
mkdir -p fake/bench
stand_in() {  # stand_in NAME EXIT-STATUS [ROW fields, tab-separated]...
  local name=$1 status=$2
  shift 2
  {
    echo '#!/bin/sh'
    echo 'echo "a line of its own"'
    for row in "$@"; do printf "printf 'ROW\\\\t%s\\\\n'\n" "$row"; done
    echo "exit $status"
  } > "fake/bench/$name"
  chmod +x "fake/bench/$name"
}
tab=$'\t'
stand_in bench_a 0 "smart blur x${tab}1.5${tab}plain${tab}30${tab}0.05${tab}yes" \
  "GIF y${tab}0.00123${tab}giflib${tab}0.002${tab}0.615${tab}yes"
stand_in bench_b 0

"$table" fake > table.txt 2> stderr.txt || fail "table.sh failed on good benchmarks"
assert_eq "$(sed -n 1p table.txt)" "| benchmark | ours (ms) | yardstick | yardstick (ms) | ratio | equal |"
assert_eq "$(sed -n 3p table.txt)" "| smart blur x | 1.5 | plain | 30 | 0.05 | yes |"
assert_eq "$(sed -n 4p table.txt)" "| GIF y | 0.00123 | giflib | 0.002 | 0.615 | yes |"
assert_eq "$(wc -l < table.txt | xargs)" 4 "lines of the table"
assert_contains stderr.txt "bench_b printed no ROW line"
assert_contains fake/bench-output/bench_a.txt "a line of its own"

stand_in bench_c 0 "blur z${tab}1${tab}loop${tab}1${tab}1${tab}no"
STATUS=0
"$table" fake > table.txt 2> stderr.txt || STATUS=$?
assert_eq "$STATUS" 1 "exit status with an unequal output"
assert_contains table.txt "| blur z | 1 | loop | 1 | 1 | no |"

rm fake/bench/bench_c
stand_in bench_d 2 "late${tab}1${tab}loop${tab}1${tab}1${tab}yes"
STATUS=0
"$table" fake > table.txt 2> stderr.txt || STATUS=$?
assert_eq "$STATUS" 1 "exit status with a failing benchmark"
assert_contains stderr.txt "bench_d failed"

# A row whose outputs differ by design ("n/a") is no failure; a benchmark's
# QUALITY lines follow the table.
rm fake/bench/bench_d
stand_in bench_e 0 "quantize q${tab}2${tab}other${tab}4${tab}0.5${tab}n/a"
sed -i "1a printf 'QUALITY\\\\t| picture | 1.5 |\\\\n'" fake/bench/bench_e
"$table" fake > table.txt 2> stderr.txt || fail "table.sh failed on an n/a row"
assert_contains table.txt "| quantize q | 2 | other | 4 | 0.5 | n/a |"
assert_eq "$(tail -n 1 table.txt)" "| picture | 1.5 |"
