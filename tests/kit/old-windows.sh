#!/usr/bin/env bash
# The kit as older Windows, in a Wine session of its own: Wine is set to
# report Windows XP to every program of the prefix, then the kit runs the
# rows named with `run-tests.cmd --old-windows` (run-kit.sh), the rows of
# SKIPPED skipped for it; last, a start at 144 ppi (the dpi144 row, which
# sets the session's LogPixels before the program starts) as older Windows.
#
#   old-windows.sh STATE_DIR WORK_DIR KIT_ZIP THERMOMETER_EXE ROW_BOUND_SECONDS SKIPPED NAME...
set -uo pipefail
[ $# -ge 7 ] || {
  echo "usage: $0 STATE_DIR WORK_DIR KIT_ZIP EXE ROW_BOUND_SECONDS SKIPPED NAME..." >&2
  exit 2
}
state=$1 work=$2 zip=$3 exe=$4 bound=$5 skipped=$6
shift 6
here=$(dirname "$0")
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$here/../support/checks.sh"
# shellcheck disable=SC1091
source "$state/env"

wine_key='HKCU\Software\Wine'
timeout 60 wine reg add "$wine_key" /v Version /d winxp /f >/dev/null 2>&1
expect "Wine is set to report Windows XP" "reg add failed" \
  timeout 60 wine reg query "$wine_key" /v Version

"$here/run-kit.sh" "$state" "$work" "$zip" --old-windows "$skipped" "$@" || checks_status=1
# What every program of the prefix is told, the program too (its row checks that).
expect "results.txt gives the Windows the program was told: XP, 5.1 build 2600" \
  "$(sed -n 2p "$work/results.lf" 2>/dev/null)" grep -q "^Windows 5\.1 build 2600" "$work/results.lf"

"$here/../e2e/run-row.sh" --old-windows "$state" dpi144 "$work/dpi144" "$zip" "$exe" "$bound" ||
  checks_status=1

timeout 60 wine reg delete "$wine_key" /v Version /f >/dev/null 2>&1
exit "$checks_status"
