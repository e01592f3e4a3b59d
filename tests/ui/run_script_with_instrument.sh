#!/usr/bin/env bash
# scripts/run without a display, linked to a stand-in instrument in the README's two ways: with
# --with-instrument, which starts the stand-in, and with --port naming the device of a stand-in
# started by hand. Each time the program comes up with that device open as its port, and Ctrl+C
# closes the program the normal way before the stand-in (its own) and the display go. Ruv.ini keeps
# the port it names. Runs copies of the test build's program and stand-in in a folder of their own.
set -euo pipefail
run=$1
source "$(dirname "$0")/run_script_helpers.sh"
cp "$2" "$work/tavsystem"
cp "$3" "$work/tav-instrument-sim"

export XDG_CONFIG_HOME=$work/config
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XAUTHORITY

for how in with-instrument port; do
  printf '[Common]\r\nComm=COM9\r\n' >"$work/Ruv.ini"
  rm -f "$work/out"
  if [ "$how" = port ]; then
    start_stand_in "$work/tav-instrument-sim"
    arguments=(--port "$device")
  else
    arguments=(--with-instrument)
  fi

  set -m  # the script under test gets a process group of its own, as in a terminal
  TAV_PROGRAM=$work/tavsystem TAV_INSTRUMENT=$work/tav-instrument-sim "$run" "${arguments[@]}" >"$work/out" 2>&1 &
  runner=$!
  set +m
  if [ "$how" = with-instrument ]; then
    wait_for 'grep -q "stand-in instrument answers on /" "$work/out"'
    device=$(sed -n 's/.*answers on \(\/[^;]*\);.*/\1/p' "$work/out")
  fi
  [ -e "$device" ] || fail "$how: no device '$device'"

  # The program is linked to the stand-in: it holds the device open.
  wait_for 'pid=$(pid_of tavsystem) && ls -l /proc/$pid/fd 2>/dev/null | grep -q -- "-> $device\$"'
  wait_until_up
  pid_of tav-instrument-sim >/dev/null || fail "$how: the stand-in does not run"

  kill -INT -- "-$runner"
  wait_ended "$runner"
  runner=
  [ "$status" -eq 130 ] || fail "$how: scripts/run ended with $status"
  ! pid_of tavsystem >/dev/null || fail "$how: the program still runs"
  if [ "$how" = port ]; then
    pid_of tav-instrument-sim >/dev/null || fail "$how: the stand-in started by hand was stopped"
    kill "$sim"
    wait "$sim" 2>/dev/null || true
    sim=
  fi
  ! pid_of tav-instrument-sim >/dev/null || fail "$how: the stand-in still runs"
  grep -q "^iTestMode=3" "$work/Ruv.ini" || fail "$how: Ruv.ini not written again"
  grep -q "^Comm=COM9" "$work/Ruv.ini" || fail "$how: Ruv.ini lost its own port: $(grep Comm "$work/Ruv.ini")"
  echo "$how: linked to the stand-in on $device; closed normally; Ruv.ini keeps Comm=COM9"
done
