#!/usr/bin/env bash
# scripts/run --with-instrument without a display: the stand-in instrument starts, the program comes up
# with that device open as its port, and Ctrl+C closes the program the normal way before the stand-in
# and the display go. Ruv.ini keeps the port it names. Runs copies of the test build's program and
# stand-in in a folder of their own.
set -euo pipefail
run=$1
source "$(dirname "$0")/run_script_helpers.sh"
cp "$2" "$work/tavsystem"
cp "$3" "$work/tav-instrument-sim"

export XDG_CONFIG_HOME=$work/config
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XAUTHORITY
printf '[Common]\r\nComm=COM9\r\n' >"$work/Ruv.ini"

set -m  # the script under test gets a process group of its own, as in a terminal
TAV_PROGRAM=$work/tavsystem TAV_INSTRUMENT=$work/tav-instrument-sim "$run" --with-instrument >"$work/out" 2>&1 &
runner=$!
set +m
wait_for 'grep -q "stand-in instrument answers on /" "$work/out"'
device=$(sed -n 's/.*answers on \(\/[^;]*\);.*/\1/p' "$work/out")
[ -e "$device" ] || fail "no device '$device'"

# The program is linked to the stand-in: it holds the device open; and it is fully up once it takes
# SIGINT itself (bit 2 of its caught set).
wait_for 'pid=$(pid_of tavsystem) && ls -l /proc/$pid/fd 2>/dev/null | grep -q -- "-> $device\$"'
wait_for 'pid=$(pid_of tavsystem) && (( (16#$(awk "/^SigCgt:/ {print \$2}" /proc/$pid/status) >> 1) & 1 ))'
pid_of tav-instrument-sim >/dev/null || fail "the stand-in does not run"

kill -INT -- "-$runner"
status=0
wait "$runner" || status=$?
runner=
[ "$status" -eq 130 ] || fail "scripts/run ended with $status"
! pid_of tavsystem >/dev/null || fail "the program still runs"
! pid_of tav-instrument-sim >/dev/null || fail "the stand-in still runs"
grep -q "^iTestMode=3" "$work/Ruv.ini" || fail "Ruv.ini not written again"
grep -q "^Comm=COM9" "$work/Ruv.ini" || fail "Ruv.ini lost its own port: $(grep Comm "$work/Ruv.ini")"
echo "linked to the stand-in on $device; closed normally; Ruv.ini keeps Comm=COM9"
