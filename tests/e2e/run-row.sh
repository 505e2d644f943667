#!/usr/bin/env bash
# Runs one row of the probe in a fresh folder holding copies of the program
# and the library the row runs with (none, for a row without one); the folder
# stays for inspection (log, pictures).
#
#   run-row.sh [--old-windows] STATE_DIR NAME RUN_DIR PROBE_EXE THERMOMETER_EXE [LIBRARY_DLL]
#
# With --old-windows the probe runs the row as older Windows (probe.cpp).
set -euo pipefail
older=()
if [ "${1:-}" = --old-windows ]; then
  older=(--old-windows)
  shift
fi
[ $# -eq 5 ] || [ $# -eq 6 ] || { echo "usage: $0 STATE_DIR NAME RUN_DIR PROBE EXE [DLL]" >&2; exit 2; }
state=$1 name=$2 run=$3 probe=$4
shift 4
# shellcheck source=SCRIPTDIR/../support/fresh-run.sh
source "$(dirname "$0")/../support/fresh-run.sh"

enter_session "$state"
fresh_folder "$run" "$@"
echo "Row folder: $run"
status=0
bounded_wine 100 "$probe" "${older[@]}" "$name" "$(windows_path "$run")" || status=$?
# A probe that crashed or hung may have left its program in the desktop, where
# it would stand in the next row's way: end it by the id the probe wrote.
if [ "$status" -ne 0 ] && [ -s "$run/thermometer.pid" ]; then
  bounded_wine 20 taskkill /F /PID "$(tr -d '[:space:]' <"$run/thermometer.pid")" >/dev/null 2>&1 || true
fi
# Nor could it put back the settings it changed: its undo files say.
if compgen -G "$run/*_undo.txt" >/dev/null; then
  bounded_wine 20 "$probe" restore-settings "$(windows_path "$run")" || true
fi
# PNG copies of the pictures, for viewers that do not read BMP.
if command -v convert >/dev/null; then
  for bmp in "$run"/*.bmp; do
    [ -e "$bmp" ] || continue
    timeout 20 convert "$bmp" "${bmp%.bmp}.png" || true
  done
fi
exit "$status"
