# Shared by the tests of scripts/run (sourced): Work names the test's folder, Runner the script under
# test while it runs, Sim a stand-in instrument the test started itself.
work=$(mktemp -d)
runner=
sim=
cleanup() {
  # A run that failed half-way: the script stops its program and its display itself.
  if [ -n "$runner" ]; then
    kill -TERM "$runner" 2>/dev/null || true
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

# The process that runs the copy Name in the work folder.
pid_of() {
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$work/$1" ] && { echo "${p#/proc/}"; return 0; }
  done
  return 1
}
