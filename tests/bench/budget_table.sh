#!/usr/bin/env bash
# The budget table of scripts/bench on results laid out by hand: each figure beside its budget (one at
# its budget is within it), a figure of a program that failed, or one not measured, named as missing
# with a failing exit, and any failed program or benchmark named with a failing exit, budgeted or not.
set -euo pipefail
table=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%s\n' "# program, benchmark, budget (ms), work" \
  $'bench_a\tBM_Fast$\t2\tfast work' \
  $'bench_a\tBM_Slow\t5\tslow work, the slowest of two' \
  $'bench_b\tBM_Other\t10\tother work' \
  $'bench_b\tBM_AtBudget\t2\twork at its budget' >"$work/budgets.tsv"
header=name,iterations,real_time,cpu_time,time_unit,bytes_per_second,items_per_second,label,error_occurred,error_message
printf '%s\n' "$header" '"BM_Fast",100,1500000,1400000,ns,,,,,' '"BM_FastNot",100,9000000,9000000,ns,,,,,' \
  '"BM_Slow/1",10,4.5,4.4,ms,,,,,' '"BM_Slow/2",10,6000,5900,us,,,,,' >"$work/bench_a.csv"
printf '%s\n' "$header" '"BM_Other",10,3,3,ms,,,,,' '"BM_AtBudget",10,2000,2000,us,,,,,' >"$work/bench_b.csv"
# A program without budgeted figures.
unbudgeted=$(printf '%s\n' "$header" '"BM_Save",100,7,7,ms,,,,,')
printf '%s\n' "$unbudgeted" >"$work/bench_c.csv"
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
  "$(row "work at its budget" 2.000 ms 2 within)" \
  "$(row "$memory" 123.5 MB 150 within)"

printf '%s\n' "$header,peak_resident_MB" '"BM_PeakResident",1,80,80,ms,,,,,,150' >"$work/memory.csv"
check "the memory at its budget" "" 0 "$(row "$memory" 150.0 MB 150 within)"

check "a program failed after writing its figures" $'bench_a\n' 1 \
  "$(missing "fast work" 2 ms "bench_a failed")" \
  "$(missing "slow work, the slowest of two" 5 ms "bench_a failed")" \
  "$(row "other work" 3.000 ms 10 within)" \
  "2 figure(s) missing:" "  fast work" "  slow work, the slowest of two" \
  "1 failure(s):" "  bench_a failed"

check "a program without budgeted figures failed" $'bench_c\n' 1 \
  "$(row "other work" 3.000 ms 10 within)" \
  "1 failure(s):" "  bench_c failed"

check "the memory run failed" $'memory\n' 1 \
  "$(missing "$memory" 150 MB "bench_ui_open (memory run) failed")" \
  "1 figure(s) missing:" \
  "1 failure(s):" "  bench_ui_open (memory run) failed"

# The message is the last field, quoted, its quotes doubled, its commas kept.
printf '%s\n' "$unbudgeted" '"BM_Load",,,,,,,,true,"the ""test"" file, whole, did not load"' >"$work/bench_c.csv"
check "a benchmark without a budget reported an error" "" 1 \
  "$(row "other work" 3.000 ms 10 within)" \
  "1 failure(s):" '  bench_c: BM_Load reported "the "test" file, whole, did not load"'
printf '%s\n' "$unbudgeted" >"$work/bench_c.csv"

printf '%s\n' "$header" '"BM_Other",10,3,3,ms,,,,true,"skipped"' '"BM_AtBudget",10,2000,2000,us,,,,,' >"$work/bench_b.csv"
rm "$work/memory.csv"
check "figures not measured" "" 1 \
  "$(missing "other work" 10 ms "not measured")" \
  "$(missing "$memory" 150 MB "not measured")" \
  "2 figure(s) missing:" \
  "1 failure(s):" '  bench_b: BM_Other reported "skipped"'

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "the budget table names every figure beside its budget, the missing ones and the failures"
