#!/usr/bin/env bash
# scripts/run without a display, stopped by Ctrl+C (SIGINT to its whole process group, as a terminal
# sends it) and by SIGINT to the script alone: each time the program closes the normal way first, so
# Ruv.ini is written again, and the virtual X server goes after it. While it runs, the window system
# is given the main window's own caption. Runs a copy of the test build's program in a folder of its
# own, linked to the stand-in instrument.
set -euo pipefail
set -m  # the script under test gets a process group of its own, and its signals are not ignored
run=$1
program=$2
instrument=$3
source "$(dirname "$0")/run_script_helpers.sh"

cp "$program" "$work/tavsystem"
export XDG_CONFIG_HOME=$work/config
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XAUTHORITY

start_stand_in "$instrument"

for how in ctrl-c script; do
  printf '[Common]\r\nComm=%s\r\nKeptByHand=1\r\n' "$device" >"$work/Ruv.ini"
  start_run
  [ "$(grep -c "display" "$work/out")" -eq 1 ] || fail "more than one line on starting the display"

  # The main window's title as the window system has it.
  titles() { xwininfo -display "$display" -root -tree 2>/dev/null | sed -n 's/^ *0x[0-9a-f]* "\(.*\)": (.*/\1/p'; }
  wait_for 'titles | grep -q "^TavmeterV1.2 - "'
  title=$(titles | grep "^TavmeterV1.2 - ")
  [ "$title" = "TavmeterV1.2 - 新建试验" ] || fail "main window titled '$title'"

  wait_until_up

  if [ "$how" = ctrl-c ]; then kill -INT -- "-$runner"; else kill -INT "$runner"; fi
  wait_ended "$runner"
  runner=
  [ "$status" -eq 130 ] || fail "$how: scripts/run ended with $status"
  ! pid_of tavsystem >/dev/null || fail "$how: the program still runs"
  grep -q "^iTestMode=3" "$work/Ruv.ini" || fail "$how: Ruv.ini not written again"
  grep -q "^KeptByHand=1" "$work/Ruv.ini" || fail "$how: Ruv.ini lost a key"
  [ ! -e "/tmp/.X${display#:}-lock" ] || fail "$how: the virtual X server still runs"
  # Nobody is there to answer: no message may have been given, not even on standard error.
  ! grep -q "^TavmeterV1.2: " "$work/out" || fail "$how: a message was given with nobody to answer it"
  ! grep -q "XDG_RUNTIME_DIR" "$work/out" || fail "$how: the program had no runtime folder of its own"
  echo "$how: closed normally, then the display"
done
