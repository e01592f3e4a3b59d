#!/usr/bin/env bash
# The program closes normally on SIGTERM: it exits with 0 and leaves its settings, its recent-files
# list and the scrambled password behind. Runs a copy of the program in a folder of its own.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/"
export XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=offscreen
"$work/$(basename "$program")" &
pid=$!
# The program catches SIGTERM once its window is built: wait for that bit (15) in its caught mask.
while :; do
  # Until the fork has become the program, the mask is the shell's.
  if [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" != "$work/$(basename "$program")" ]; then
    kill -0 "$pid" 2>/dev/null || { echo "program ended early"; exit 1; }
    sleep 0.05
    continue
  fi
  caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$caught" ] || { echo "program ended early"; exit 1; }
  (( (16#$caught >> 14) & 1 )) && break
  sleep 0.05
done
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
[ -f "$work/Ruv.ini" ] || { echo "Ruv.ini not written"; exit 1; }
[ -f "$work/OldFile.dat" ] || { echo "OldFile.dat not written"; exit 1; }
[ -f "$work/config/ORLO/TAV.ini" ] || { echo "password not written"; exit 1; }
echo "closed normally on SIGTERM"
