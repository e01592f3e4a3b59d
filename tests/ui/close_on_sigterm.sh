#!/usr/bin/env bash
# The program closes normally on a signal: it exits with 0 and leaves its settings, its recent-files
# list and the scrambled password behind. Once when it is up; twice with the signal coming during
# start-up, before its handling is set: from a launcher that leaves SIGTERM as it is, and from one that
# ignores SIGHUP (as nohup does). Start-up is made to last there: the program's display is a virtual X
# server stopped until the signal has been sent, so the program waits for it inside start-up. And once
# on that display started with its standard streams closed, which the files it opens (the X
# connection) never become. Runs a copy of the program in a folder of its own.
set -euo pipefail
program=$1
work=$(mktemp -d)
pid=
xserver=
cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  if [ -n "$xserver" ]; then
    kill -CONT "$xserver" 2>/dev/null || true
    kill -TERM "$xserver" 2>/dev/null || true
    wait "$xserver" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
cp "$program" "$work/"
copy=$work/$(basename "$program")
export XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=offscreen
fail() { echo "$*"; exit 1; }

# Whether bit Signal is set in the mask Field (SigBlk: held) of the program; false until the fork has
# become the program.
has_bit() {
  local key value
  [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$copy" ] || return 1
  while read -r key value; do
    if [ "$key" = "$1:" ]; then (( (16#$value >> ($2 - 1)) & 1 )) && return 0 || return 1; fi
  done <"/proc/$pid/status" 2>/dev/null
  return 1
}

# Whether the program takes the signals: its thread that waits for them (tav-signals) is there.
signals_taken() {
  [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$copy" ] || return 1
  grep -qx tav-signals "/proc/$pid"/task/*/comm 2>/dev/null
}

# Waits up to a minute for the program to take the signals; What names the round.
wait_until_up() {
  for _ in $(seq 1200); do
    signals_taken && return 0
    kill -0 "$pid" 2>/dev/null || fail "$1: the program ended early"
    sleep 0.05
  done
  fail "$1: the program does not take the signals a minute after its start"
}

# Starts the program: the signal Ignored by its launcher when given, or with "closed" its standard
# streams closed.
start() {
  rm -rf "$work/Ruv.ini" "$work/OldFile.dat" "$work/config"
  case "${1:-}" in
    "") "$copy" & ;;
    closed) "$copy" <&- >&- 2>&- & ;;
    *) (trap '' "$1"; exec "$copy") & ;;
  esac
  pid=$!
}

# Waits up to a minute for the program to end (only a guard against a close that does not end), then
# checks that it closed normally.
closed_normally() {
  for _ in $(seq 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "$1: still running a minute after the signal"
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
  [ -f "$work/Ruv.ini" ] || fail "$1: Ruv.ini not written"
  [ -f "$work/OldFile.dat" ] || fail "$1: OldFile.dat not written"
  [ -f "$work/config/ORLO/TAV.ini" ] || fail "$1: password not written"
  echo "$1: closed normally"
}

# Up: the program takes the signals.
start
wait_until_up "SIGTERM once up"
kill -TERM "$pid"
closed_normally "SIGTERM once up"

# During start-up: the virtual display the program connects to at start is stopped, so the program
# waits there, before its handling is set, until the server goes on after the signal was sent.
mkfifo "$work/ready"
Xvfb -displayfd 3 -nolisten tcp -ac -screen 0 800x600x24 3>"$work/ready" >"$work/xvfb.log" 2>&1 </dev/null &
xserver=$!
number=
read -r -t 60 number <"$work/ready" || true
[ -n "$number" ] || { cat "$work/xvfb.log"; fail "the virtual X server did not start"; }
# As scripts/run gives the program on a virtual display: a private runtime folder. On X the system's
# D-Bus library, which Qt uses there, keeps a buffer to the end: not the program's leak.
export DISPLAY=:$number QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
echo "leak:libdbus-1.so" >"$work/leaks"
export LSAN_OPTIONS=suppressions=$work/leaks
for round in "TERM 15" "HUP 1"; do
  read -r name number <<<"$round"
  ignored=
  [ "$name" = HUP ] && ignored=HUP
  kill -STOP "$xserver"
  start "$ignored"
  for _ in $(seq 600); do
    has_bit SigBlk "$number" && break
    kill -0 "$pid" 2>/dev/null || fail "SIG$name: the program ended early"
    sleep 0.05
  done
  has_bit SigBlk "$number" || fail "SIG$name: the program does not hold the signal while it starts"
  ! signals_taken || fail "SIG$name: taken already: the display was not waited for"
  kill "-$name" "$pid"
  kill -CONT "$xserver"
  closed_normally "SIG$name during start-up${ignored:+, ignored by the launcher}"
done

# Standard streams closed, as `2>&-` leaves standard error: each is /dev/null by the time the program
# is up, so its connection to the display is none of them, and it closes normally.
start closed
wait_until_up "standard streams closed"
for fd in 0 1 2; do
  target=$(readlink "/proc/$pid/fd/$fd" 2>/dev/null) || target="closed"
  [ "$target" = /dev/null ] || fail "standard streams closed: descriptor $fd is $target"
done
kill -TERM "$pid"
closed_normally "SIGTERM, started with its standard streams closed"
