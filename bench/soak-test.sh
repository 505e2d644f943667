#!/usr/bin/env bash
# Runs one soak test in a fresh folder with copies of the program and the
# scripted sensor library, inside a running Wine session.
#
#   soak-test.sh STATE_DIR RUN_DIR EXE DLL DRIVER SECONDS COMMAND ARGS...
#
# In ARGS, @DIR@ becomes the folder and @TRACE@ the file the driver's stderr
# (and with it a child's Wine trace) goes to, both as Windows paths. SECONDS
# bounds the whole run; the driver bounds each of its own waits.
set -euo pipefail
[ $# -ge 7 ] || { echo "usage: $0 STATE_DIR RUN_DIR EXE DLL DRIVER SECONDS COMMAND ARGS..." >&2; exit 2; }
state=$1 run=$2 exe=$3 dll=$4 driver=$5 seconds=$6
shift 6
# shellcheck source=SCRIPTDIR/../tests/support/fresh-run.sh
source "$(dirname "$0")/../tests/support/fresh-run.sh"

enter_session "$state"
# More DLL overrides for this run (relay-test.sh), after the session's own.
[ -z "${SOAK_DLL_OVERRIDES:-}" ] || export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$SOAK_DLL_OVERRIDES"
rm -rf "$run"
fresh_folder "$run/program" "$exe" "$dll"
dir=$(windows_path "$run/program")
trace=$(windows_path "$run/trace.txt")
args=()
for arg in "$@"; do
  arg=${arg//@DIR@/$dir}
  args+=("${arg//@TRACE@/$trace}")
done
echo "Soak folder: $run"
# The trace can be large; it is kept only when the test fails.
status=0
bounded_wine "$seconds" "$driver" "${args[@]}" 2>"$run/trace.txt" | tr -d '\r' |
  tee "$run/output.txt" || status=$?
[ "$status" -eq 0 ] && rm -f "$run/trace.txt"
exit "$status"
