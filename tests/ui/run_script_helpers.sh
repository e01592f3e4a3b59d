# Shared by the tests of scripts/run (sourced): Work names the test's folder, Runner the script under
# test while it runs, Sim a stand-in instrument the test started itself.
work=$(mktemp -d)
runner=
sim=
cleanup() {
  # A run that failed half-way: the script stops its program and its display itself; a program that
  # does not close within half a minute is killed.
  if [ -n "$runner" ]; then
    kill -TERM "$runner" 2>/dev/null || true
    for _ in $(seq 300); do
      kill -0 "$runner" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$runner" 2>/dev/null; then
      program=$(pid_of tavsystem) && kill -KILL "$program" 2>/dev/null
    fi
    wait "$runner" 2>/dev/null || true
  fi
  [ -n "$sim" ] && kill "$sim" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$*"; [ -f "$work/out" ] && cat "$work/out"; exit 1; }

# Waits up to two minutes for a condition; only a guard against a hang.
wait_for() {
  for _ in $(seq 1200); do
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  fail "gave up waiting for: $1"
}

# Waits up to two minutes for the child Pid of this shell to end (only a guard against a close that
# does not end), then reaps it: its exit status in Status.
wait_ended() {
  wait_for "! kill -0 $1 2>/dev/null"
  status=0
  wait "$1" || status=$?
}

# The process that runs the copy Name in the work folder.
pid_of() {
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$work/$1" ] && { echo "${p#/proc/}"; return 0; }
  done
  return 1
}

# Starts the stand-in instrument Program; Sim is its process, Device the device it answers on.
start_stand_in() {
  "$1" >"$work/sim" 2>/dev/null &
  sim=$!
  wait_for '[ -s "$work/sim" ]'
  device=$(head -n1 "$work/sim")
}

# Starts scripts/run on the work folder's copy of the program, with no display here; Runner is the
# script, Display and XAUTHORITY (exported) the virtual display it started, as its one line tells.
start_run() {
  TAV_PROGRAM=$work/tavsystem "$run" >"$work/out" 2>&1 &
  runner=$!
  wait_for 'grep -q "virtual display :" "$work/out"'
  display=$(sed -n 's/.*virtual display \(:[0-9]*\).*/\1/p' "$work/out")
  export XAUTHORITY
  XAUTHORITY=$(sed -n 's/.* XAUTHORITY=\([^ ]*\) .*/\1/p' "$work/out")
}

# Waits until the program is fully up: it takes the signals itself (its thread that waits for them,
# tav-signals, is there).
wait_until_up() {
  wait_for 'pid=$(pid_of tavsystem) && grep -qx tav-signals /proc/$pid/task/*/comm 2>/dev/null'
}
