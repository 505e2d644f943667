#!/usr/bin/env bash
# Runs one probe scenario in a fresh folder holding copies of the program and
# the fake sensor library; the folder stays for inspection (log, pictures).
#
#   run-scenario.sh STATE_DIR NAME RUN_DIR THERMOMETER_EXE FAKE_DLL PROBE_EXE
set -euo pipefail
[ $# -eq 6 ] || { echo "usage: $0 STATE_DIR NAME RUN_DIR EXE DLL PROBE" >&2; exit 2; }
state=$1 name=$2 run=$3 exe=$4 dll=$5 probe=$6

# shellcheck disable=SC1091
source "$state/env"
rm -rf "$run"
mkdir -p "$run"
cp "$exe" "$dll" "$run/"
echo "Scenario folder: $run"
# The probe bounds its own waits and ends the program it started; the timeout
# only catches a probe that hangs.
status=0
timeout 100 wine "$probe" "$name" "$(winepath -w "$run")" || status=$?
# A probe that crashed or hung may have left its program in the desktop, where
# it would stand in the next scenario's way: end it by the id the probe wrote.
if [ "$status" -ne 0 ] && [ -s "$run/thermometer.pid" ]; then
  timeout 20 wine taskkill /F /PID "$(tr -d '[:space:]' <"$run/thermometer.pid")" >/dev/null 2>&1 || true
fi
# Nor could it put back the settings it changed: its undo files say.
if compgen -G "$run/*_undo.txt" >/dev/null; then
  timeout 20 wine "$probe" restore-settings "$(winepath -w "$run")" || true
fi
# PNG copies of the pictures, for viewers that do not read BMP.
if command -v convert >/dev/null; then
  for bmp in "$run"/*.bmp; do
    [ -e "$bmp" ] || continue
    timeout 20 convert "$bmp" "${bmp%.bmp}.png" || true
  done
fi
exit "$status"
