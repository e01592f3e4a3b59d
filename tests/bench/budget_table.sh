#!/usr/bin/env bash
# The budget table of scripts/bench on results laid out by hand: each figure beside its budget, and a
# figure of a program that failed, or one not measured, named as missing with a failing exit.
set -euo pipefail
table=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%s\n' "# program, benchmark, budget (ms), work" \
  $'bench_a\tBM_Fast$\t2\tfast work' \
  $'bench_a\tBM_Slow\t5\tslow work, the slowest of two' \
  $'bench_b\tBM_Other\t10\tother work' >"$work/budgets.tsv"
header=name,iterations,real_time,cpu_time,time_unit,bytes_per_second,items_per_second,label,error_occurred,error_message
printf '%s\n' "$header" '"BM_Fast",100,1500000,1400000,ns,,,,,' '"BM_FastNot",100,9000000,9000000,ns,,,,,' \
  '"BM_Slow/1",10,4.5,4.4,ms,,,,,' '"BM_Slow/2",10,6000,5900,us,,,,,' >"$work/bench_a.csv"
printf '%s\n' "$header" '"BM_Other",10,3,3,ms,,,,,' >"$work/bench_b.csv"
printf '%s\n' "$header,peak_resident_MB" '"BM_PeakResident",1,80,80,ms,,,,,,123.45' >"$work/memory.csv"

failures=0
# Runs the table on the results as they stand, with FAILED as the failed runs; checks its exit code
# and that each line expected stands in its output.
check() {
  local what=$1 failed=$2 code=$3 output status=0 line
  shift 3
  printf '%s' "$failed" >"$work/failed"
  output=$("$table" "$work" "$work/budgets.tsv" 2>&1) || status=$?
  if [ "$status" != "$code" ]; then
    echo "$what: exit $status, expected $code"; failures=$((failures + 1))
  fi
  for line in "$@"; do
    if ! grep -qxF -- "$line" <<<"$output"; then
      echo "$what: no line \"$line\" in:"; echo "$output"; failures=$((failures + 1))
    fi
  done
}
row() { printf '%-78s %9s %s %7s %s  %s' "$1" "$2" "$3" "$4" "$3" "$5"; }
missing() { printf '%-78s %12s %7s %s  %s' "$1" "-" "$2" "$3" "MISSING: $4"; }
memory="peak resident memory, 12.0 s test opened in the main window"

check "all ran" "" 0 \
  "$(row "fast work" 1.500 ms 2 within)" \
  "$(row "slow work, the slowest of two" 6.000 ms 5 OVER)" \
  "$(row "other work" 3.000 ms 10 within)" \
  "$(row "$memory" 123.5 MB 150 within)"

check "a program failed after writing its figures" $'bench_a\n' 1 \
  "$(missing "fast work" 2 ms "bench_a failed")" \
  "$(missing "slow work, the slowest of two" 5 ms "bench_a failed")" \
  "$(row "other work" 3.000 ms 10 within)" \
  "2 figure(s) missing:" "  fast work" "  slow work, the slowest of two"

check "the memory run failed" $'memory\n' 1 \
  "$(missing "$memory" 150 MB "bench_ui_open (memory run) failed")" \
  "1 figure(s) missing:"

printf '%s\n' "$header" '"BM_Other",10,3,3,ms,,,,true,"skipped"' >"$work/bench_b.csv"
rm "$work/memory.csv"
check "figures not measured" "" 1 \
  "$(missing "other work" 10 ms "not measured")" \
  "$(missing "$memory" 150 MB "not measured")" \
  "2 figure(s) missing:"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "the budget table names every figure beside its budget, and the missing ones"
