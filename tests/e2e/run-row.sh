#!/usr/bin/env bash
# Runs one row of the Wine suite through the test kit's runner, as a user
# on Windows runs it: the kit's ZIP unpacked into WORK_DIR, then
# run-tests.exe with EXE as the program under test, the session the run's
# own (so a row that ends it or sets its sign-in density runs too), and the
# row's pictures kept. The kit makes the row's folder, bounds the probe,
# ends a program left running and puts back the settings the row changed;
# WORK_DIR stays for inspection (results.txt, runs/NAME: log, pictures).
#
#   run-row.sh [--old-windows] STATE_DIR NAME WORK_DIR KIT_ZIP EXE BOUND_SECONDS
#
# With --old-windows the kit runs the row as older Windows (run_tests.cpp).
# BOUND_SECONDS catches a kit that hangs: the kit bounds the row itself.
set -euo pipefail
older=()
if [ "${1:-}" = --old-windows ]; then
  older=(--old-windows)
  shift
fi
[ $# -eq 6 ] || { echo "usage: $0 [--old-windows] STATE_DIR NAME WORK_DIR KIT_ZIP EXE BOUND_SECONDS" >&2; exit 2; }
state=$1 name=$2 work=$3 zip=$(realpath "$4") exe=$(realpath "$5") bound=$6
# shellcheck disable=SC1091
source "$state/env"

rm -rf "$work"
mkdir -p "$work"
(cd "$work" && cmake -E tar xf "$zip") || { echo "FAIL the kit unpacks into $work"; exit 1; }
echo "Row folder: $work/runs/$name"
status=0
(cd "$work" && timeout "$bound" wine run-tests.exe "${older[@]}" --own-session --keep-pictures \
  --program "$(winepath -w "$exe")" "$name") >"$work/console.txt" 2>&1 || status=$?
tr -d '\r' <"$work/console.txt"
[ ! -f "$work/runs/$name/probe.log" ] || tr -d '\r' <"$work/runs/$name/probe.log" | sed 's/^/    /'
# Run, and passed: a row the kit skipped here proves nothing.
closing=$(tr -d '\r' <"$work/console.txt" | tail -n1)
if [ "$status" -eq 0 ] && [ "$closing" != "1 passed, 0 failed, 0 skipped" ]; then
  echo "FAIL $name ran and passed [seen: $closing]"
  status=1
fi
# PNG copies of the pictures, for viewers that do not read BMP.
if command -v convert >/dev/null; then
  for bmp in "$work/runs/$name"/*.bmp; do
    [ -e "$bmp" ] || continue
    timeout 20 convert "$bmp" "${bmp%.bmp}.png" || true
  done
fi
exit "$status"
