#!/usr/bin/env bash
# The test kit as a user on Windows runs it, under Wine: the kit's ZIP
# unpacked into a new folder, then `wine cmd /c run-tests.cmd NAME...` in a
# Wine session made for it. Nothing else stands between: the checks read
# what the kit itself says (its exit code, results.txt, its closing line).
#
#   run-kit.sh STATE_DIR WORK_DIR KIT_ZIP [--broken EXE [--shows screen|drawing] | --old-windows SKIPPED] NAME...
#
# With --broken, EXE (another build) stands in for bin/thermometer.exe, and
# every row named must fail, each named in the kit's report. results.html
# must say what results.txt says; with --shows, a browser must show each
# failed row's pictures there: the screen when it failed, or a failed
# drawing check's (check-results-page.sh). With --old-windows the kit runs
# as older Windows (run-tests.cmd --old-windows): the rows of SKIPPED
# (comma-separated, among NAME...) must be skipped for it, the others pass.
set -uo pipefail
usage() {
  echo "usage: $0 STATE_DIR WORK_DIR KIT_ZIP [--broken EXE [--shows screen|drawing] | --old-windows SKIPPED] NAME..." >&2
  exit 2
}
[ $# -ge 4 ] || usage
state=$1 work=$2 zip=$(realpath "$3")
shift 3
broken=''
shows=''
older=()
skipped=()
if [ "$1" = --broken ]; then
  broken=$2
  shift 2
elif [ "$1" = --old-windows ]; then
  older=(--old-windows)
  IFS=, read -ra skipped <<<"$2"
  shift 2
fi
if [ -n "$broken" ] && [ "${1:-}" = --shows ]; then
  shows=${2:-}
  shift 2
fi
[ $# -ge 1 ] || usage
rows=("$@")
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$(dirname "$0")/../support/checks.sh"

rm -rf "$work"
mkdir -p "$work"
(cd "$work" && cmake -E tar xf "$zip") || { fail "the kit unpacks into $work"; exit 1; }
if [ -n "$broken" ]; then
  cp "$broken" "$work/bin/thermometer.exe"
  echo "note bin/thermometer.exe is $(basename "$broken") for this run"
fi

# shellcheck disable=SC1091
source "$state/env"
# The Wine the session was made with, not another one found first in PATH.
wine=$(wine --version 2>&1)
expect "the kit runs under the session's Wine, ${SESSION_WINE:-}" "$wine" [ "$wine" = "${SESSION_WINE:-}" ]
# The kit bounds every row itself; this only catches a kit that hangs.
(cd "$work" && timeout 900 wine cmd /c run-tests.cmd "${older[@]}" "${rows[@]}") >"$work/console.txt" 2>&1
status=$?
tr -d '\r' <"$work/console.txt" | sed 's/^/    /'

results=$work/results.txt
[ -f "$results" ] || { fail "the kit writes results.txt"; exit 1; }
sed '1s/^\xEF\xBB\xBF//' "$results" | tr -d '\r' >"$work/results.lf"
tr -d '\r' <"$work/console.txt" >"$work/console.lf"
expect "results.txt holds what the console showed" "see $work" cmp -s "$work/results.lf" "$work/console.lf"
for what in "^Windows [0-9.]* build [0-9]*.*, (32|64)-bit$" "^Screen: [0-9]+ ppi, [0-9]+ monitors?$" \
  "^Decimal separator: \".\"$"; do
  expect "results.txt gives the Windows it ran on: /$what/" "not there" grep -qE "$what" "$work/results.lf"
done
count=${#rows[@]}
closing=$(tail -n1 "$work/results.lf")
if [ ${#older[@]} -gt 0 ]; then
  expect "results.txt says the run is as older Windows" "not there" \
    grep -q "^As older Windows (--old-windows): " "$work/results.lf"
  for row in "${skipped[@]}"; do
    expect "results.txt: SKIP $row, as older Windows" "not there" \
      grep -qE "^row [0-9]+ of $count: SKIP $row: .*--old-windows" "$work/results.lf"
  done
fi
if [ -z "$broken" ]; then
  ran=$((count - ${#skipped[@]}))
  expect "the kit exits with 0" "$status" [ "$status" -eq 0 ]
  expect "its closing line: $ran passed, 0 failed, ${#skipped[@]} skipped" "$closing" \
    [ "$closing" = "$ran passed, 0 failed, ${#skipped[@]} skipped" ]
  verdict=PASS
else
  expect "with a broken program the kit exits with 1" "$status" [ "$status" -eq 1 ]
  expect "its closing line: 0 passed, $count failed, 0 skipped" "$closing" \
    [ "$closing" = "0 passed, $count failed, 0 skipped" ]
  verdict=FAIL
fi
skips=",$(IFS=,; echo "${skipped[*]}"),"
for row in "${rows[@]}"; do
  [[ $skips == *",$row,"* ]] && continue
  expect "results.txt: $verdict $row" "not there" grep -qE "^row [0-9]+ of $count: $verdict $row " "$work/results.lf"
done
if [ -n "$broken" ]; then
  # It says which check failed, and keeps the row's pictures and log.
  expect "each failed row says what it saw" "$(grep -c '^    FAIL' "$work/results.lf") lines" \
    [ "$(grep -c '^    FAIL ' "$work/results.lf")" -ge "$count" ]
fi
"$(dirname "$0")/check-results-page.sh" "$work" "${shows:-text}" || checks_status=1
# A run that passed leaves only what the kit said (the console and its
# results, a few KB, which a caller may check further); one that failed keeps
# what a person reads (those, each row's log and pictures).
if [ "$checks_status" -eq 0 ]; then
  find "$work" -mindepth 1 -maxdepth 1 ! -name 'results.*' ! -name 'console.*' -exec rm -rf {} +
else
  find "$work" -type f \( -iname '*.exe' -o -iname '*.dll' \) -delete
  echo "The run's results, logs and pictures: $work"
fi
exit "$checks_status"
