#!/usr/bin/env bash
# scripts/run without a display, a test run against the stand-in instrument leaving a test in memory
# that is in no file, then Ctrl+C: the program asks nothing (nobody is at the virtual display), keeps
# the test in "测试记录" under a name of its own, tells where on standard error, and closes the normal
# way. Once with the program idle, once while the question whether to save the test is open (the
# test action asks it before a new run). The operator's keys are typed with xdotool. Runs a copy of
# the test build's program in a folder of its own; each round has a stand-in of its own, so that each
# test starts from an open breaker.
set -euo pipefail
set -m  # the script under test gets a process group of its own, and its signals are not ignored
run=$1
program=$2
instrument=$3
source "$(dirname "$0")/run_script_helpers.sh"

cp "$program" "$work/tavsystem"
export XDG_CONFIG_HOME=$work/config
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XAUTHORITY

# The titles of the program's windows on the screen, one a line.
windows() {
  local id
  for id in $(xdotool search --onlyvisible --class tavsystem 2>/dev/null); do xdotool getwindowname "$id"; done
}
# Types Keys into the window titled Title.
type_into() {
  local id
  id=$(xdotool search --name "^$1\$" | head -n1)
  xdotool windowfocus --sync "$id" key "${@:2}"
}
# The test action from the menu 测试(&T): its first entry.
test_action() {
  type_into "TavmeterV1.2 - $1" alt+t
  wait_for 'windows | grep -qx TAVTavsystem'  # the menu is open
  xdotool key Return
}

for round in idle question; do
  rm -rf "$work/测试记录"
  start_stand_in "$instrument"
  # An external source: the test-control dialog lets the test start at once.
  printf '[Common]\r\nComm=%s\r\niSourceMode=2\r\n' "$device" >"$work/Ruv.ini"

  unset DISPLAY XAUTHORITY  # the display of the round before has gone
  start_run
  export DISPLAY=$display
  wait_for 'windows | grep -qx "TavmeterV1.2 - 新建试验"'
  wait_until_up

  # A test: the test action, then 测试 in the test-control dialog (the button before 取消).
  test_action 新建试验
  wait_for 'windows | grep -qx 断路器测试'
  type_into 断路器测试 shift+Tab shift+Tab space
  wait_for 'windows | grep -qx "TavmeterV1.2 - 未保存数据"'
  if [ "$round" = question ]; then
    test_action 未保存数据
    wait_for 'windows | grep -qx TavmeterV1.2'  # 要保存当前的测试数据吗？
  fi

  kill -INT -- "-$runner"
  wait_ended "$runner"  # no question holds it
  runner=
  [ "$status" -eq 130 ] || fail "$round: scripts/run ended with $status"
  ! pid_of tavsystem >/dev/null || fail "$round: the program still runs"
  grep -q "^iTestMode=3" "$work/Ruv.ini" || fail "$round: Ruv.ini not written again"

  kept=("$work"/测试记录/*)
  [ ${#kept[@]} -eq 1 ] || fail "$round: ${#kept[@]} files in 测试记录"
  [[ "$(basename "${kept[0]}")" =~ ^未保存数据_[0-9]{14}\.ruv$ ]] || fail "$round: kept as ${kept[0]}"
  grep -qF "未保存的测试数据已存入：${kept[0]}" "$work/out" || fail "$round: the path was not told"
  # Not asked whether to save, nor anything else, on standard error where nobody answers.
  ! grep -q "^TavmeterV1.2: " "$work/out" || fail "$round: a question was asked with nobody to answer it"
  ! grep -q "要保存当前的测试数据吗" "$work/out" || fail "$round: asked whether to save"
  # A 0.5 s test of A1, B1 and C1: 279 + (4 + 5004) x 2 + (4 + 10004) + 3 x (4 + 5005) + 9 x 4 bytes.
  [ "$(stat -c %s "${kept[0]}")" -eq 35366 ] || fail "$round: the file has $(stat -c %s "${kept[0]}") bytes"

  kill "$sim"
  wait "$sim" 2>/dev/null || true
  sim=
  echo "$round: Ctrl+C kept the unsaved test as $(basename "${kept[0]}") and closed without a question"
done
