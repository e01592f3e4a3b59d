#!/usr/bin/env bash
# A user's build (scripts/run, or cmake with no options) keeps warnings as warnings, so that a newer
# compiler's new warning cannot keep the program from building; the build CI makes (scripts/test)
# stops at one. Looks at the compile commands of fresh configurations of the project.
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

configure() {
  cmake -S "$source" -B "$work/$1" -DTAV_BENCHMARKS=OFF "${@:2}" >"$work/$1.log" 2>&1 ||
    { cat "$work/$1.log"; echo "configuring $1 failed"; exit 1; }
  [ -s "$work/$1/compile_commands.json" ] || { echo "$1: no compile commands"; exit 1; }
}

configure plain
if grep -q -- "-Werror" "$work/plain/compile_commands.json"; then
  echo "a build configured without options stops at warnings"
  exit 1
fi
configure ci -DTAV_WARNINGS_AS_ERRORS=ON
grep -q -- "-Werror" "$work/ci/compile_commands.json" || { echo "the CI build does not stop at warnings"; exit 1; }
echo "warnings stop the CI build only"
