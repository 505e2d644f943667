#!/usr/bin/env bash
# The test kit as a user on Windows runs it, under Wine: the kit's ZIP
# unpacked into a new folder, then `wine cmd /c run-tests.cmd NAME...` in a
# Wine session made for it. Nothing else stands between: the checks read
# what the kit itself says (its exit code, results.txt, its closing line),
# and hold its header to what the system says (system-says.exe, named by
# KIT_SYSTEM_SAYS).
#
#   run-kit.sh STATE_DIR WORK_DIR KIT_ZIP [--broken EXE [--shows screen|drawing]
#              [--fails CHECK]] [--old-windows SKIPPED] [--user PPI SEP] NAME...
#
# With --broken, EXE (another build) stands in for bin/thermometer.exe, and
# every row named must fail, each named in the kit's report. results.html
# must say what results.txt says; with --shows, a browser must show each
# failed row's pictures there: the screen when it failed, or a failed
# drawing check's (check-results-page.sh); with --fails, the failures each
# row shows in results.txt must include CHECK (the start of a check's
# line). With --old-windows the kit runs as older Windows (run-tests.cmd
# --old-windows): the rows of SKIPPED (comma-separated, among NAME...) must
# be skipped for it, the others pass.
# With --user, the session's user has density PPI and decimal separator SEP
# first, and every row must pass at them as at the suite's own. Without it,
# the screen has the density and the user the separator the session was
# made with (SESSION_PPI, SESSION_SEPARATOR). On the desk of two monitors
# (SESSION_DESK), the system must list them as made, and every part of every
# row must run.
set -uo pipefail
usage() {
  echo "usage: KIT_SYSTEM_SAYS=EXE $0 STATE_DIR WORK_DIR KIT_ZIP [--broken EXE [--shows screen|drawing] [--fails CHECK]]" \
    "[--old-windows SKIPPED] [--user PPI SEP] NAME..." >&2
  exit 2
}
[ $# -ge 4 ] && [ -n "${KIT_SYSTEM_SAYS:-}" ] || usage
state=$1 work=$2 zip=$(realpath "$3") says_exe=$KIT_SYSTEM_SAYS
shift 3
broken='' shows='' fails='' user_ppi='' user_separator=''
older=()
skipped=()
while [ $# -gt 0 ]; do
  case $1 in
    --broken) broken=$2; shift 2 ;;
    --shows) shows=$2; shift 2 ;;
    --fails) fails=$2; shift 2 ;;
    --old-windows) older=(--old-windows); IFS=, read -ra skipped <<<"$2"; shift 2 ;;
    --user) user_ppi=$2 user_separator=$3; shift 3 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || usage
[ -z "$shows$fails" ] || [ -n "$broken" ] || usage
here=$(dirname "$0")
# The kit runs the rows named in its own order, that of rows.def.
mapfile -t rows < <(for row in "$@"; do
  echo "$(grep -nE "^ROW\($row," "$here/../e2e/rows.def" | cut -d: -f1) $row"
done | sort -n | cut -d' ' -f2)
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$here/../support/checks.sh"
# shellcheck source=SCRIPTDIR/kit-checks.sh
source "$here/kit-checks.sh"

unpack_kit "$work" "$zip" || { fail "the kit unpacks into $work"; exit 1; }
if [ -n "$broken" ]; then
  cp "$broken" "$work/bin/thermometer.exe"
  echo "note bin/thermometer.exe is $(basename "$broken") for this run"
fi

# shellcheck disable=SC1091
source "$state/env"
# The Wine the session was made with, not another one found first in PATH.
wine=$(wine --version 2>&1)
expect "the kit runs under the session's Wine, ${SESSION_WINE:-}" "$wine" [ "$wine" = "${SESSION_WINE:-}" ]
if [ -n "$user_ppi" ]; then
  set_user_settings "$user_ppi" "$user_separator" || { fail "the user's settings are made"; exit 1; }
fi
ask_system "$says_exe" "$work/before.txt" || { fail "the system says what it is"; exit 1; }
sed 's/^/    system: /' "$work/before.txt"
ppi=$(said "$work/before.txt" ppi)
wanted_ppi=${user_ppi:-${SESSION_PPI:-96}}
expect "the screen is at $wanted_ppi ppi, as the session's user has it" "$ppi ppi" [ "$ppi" = "$wanted_ppi" ]
if [ "${SESSION_DESK:-}" = twomonitors ]; then
  # The desk the session was made as, or its rows prove one monitor again.
  desk="800x600 at 0,0 (work area 800x560 at 0,40); 640x480 at 800,0 (work area 640x440 at 800,40)"
  expect "the desk has two monitors, a taskbar at the top of the work area: $desk" \
    "$(said_all "$work/before.txt" monitor)" [ "$(said_all "$work/before.txt" monitor)" = "$desk" ]
fi
separator=$(said "$work/before.txt" separator)
wanted_separator=${user_separator:-${SESSION_SEPARATOR:-.}}
expect "the user's decimal separator is \"$wanted_separator\", as the session's user has it" \
  "$separator" [ "$separator" = "$wanted_separator" ]
# A desk whose user has another separator than the system's locale: the
# system's stays ".", so that a program reading that one shows "." there.
if [ "${SESSION_SEPARATOR:-.}" != . ]; then
  expect "the system's default locale keeps \".\"" "$(said "$work/before.txt" system_separator)" \
    [ "$(said "$work/before.txt" system_separator)" = . ]
fi
from=$(kit_minute)
run_kit "$work" "${older[@]}" "${rows[@]}"
status=$kit_status
sed 's/^/    /' "$work/console.lf"
[ -f "$work/results.lf" ] || { fail "the kit writes results.txt"; exit 1; }
to=$(kit_minute)
expect "results.txt holds what the console showed" "see $work" cmp -s "$work/results.lf" "$work/console.lf"
expect_notepad_text results.txt "$work/results.txt"
expect_header "$work" "$work/before.txt" "$zip" "$from" "$to"
ask_system "$says_exe" "$work/after.txt"
expect_settings "after the run, as before it" "$work/before.txt" "$work/after.txt"
if [ "${SESSION_DESK:-}" = twomonitors ]; then
  # Its own work area and its second monitor: the parts that want them run,
  # but those no Wine can run: the count of GDI and USER objects, the size
  # asked before a change of density (Wine knows no per-monitor v2 context, so
  # it never sends WM_GETDPISCALEDSIZE), and a part that says "(Wine does)" in
  # its reason.
  not_run=$(grep 'part not run here' "$work/results.lf" | grep -v GetGuiResources |
    grep -v 'WM_GETDPISCALEDSIZE' | grep -v '(Wine does)' || true)
  expect "on the two-monitor desk every part of every row runs" "${not_run%%$'\n'*}" \
    [ -z "$not_run" ]
fi
if [ ${#older[@]} -gt 0 ]; then
  expect "results.txt says the run is as older Windows" "not there" \
    grep -q "^As older Windows (--old-windows): " "$work/results.lf"
fi

# What each row must come to: PASS (FAIL with a broken program) at any
# density, or SKIP for one of SKIPPED as older Windows.
count=${#rows[@]}
verdict=PASS
[ -z "$broken" ] || verdict=FAIL
passed=0 failed=0 skipped_count=0
older_skips=",$(IFS=,; echo "${skipped[*]}"),"
grep -E '^row [0-9]+ of [0-9]+: ' "$work/results.lf" >"$work/verdicts.lf"
number=0
for row in "${rows[@]}"; do
  number=$((number + 1))
  line=$(grep -E "^row [0-9]+ of [0-9]+: [A-Z]+ ${row}[: ]" "$work/verdicts.lf")
  if [[ $older_skips == *",$row,"* ]]; then
    skipped_count=$((skipped_count + 1))
    expect "results.txt: row $number of $count: SKIP $row, as older Windows" "$line" \
      grep -qE "^row $number of $count: SKIP $row: .*--old-windows" <<<"$line"
    continue
  fi
  [ "$verdict" = PASS ] && passed=$((passed + 1)) || failed=$((failed + 1))
  expect "results.txt: row $number of $count: $verdict $row (N.N s)" "$line" \
    grep -qE "^row $number of $count: $verdict $row \([0-9]+\.[0-9] s\)$" <<<"$line"
  if [ "$verdict" = PASS ]; then
    expect "runs\\$row keeps no pictures of a row that passed" "$(cd "$work/runs/$row" && echo *.bmp)" \
      bash -c '! compgen -G "$1/*.bmp" >/dev/null' _ "$work/runs/$row"
  else
    expect "results.txt: $row's log and pictures are in runs\\$row" "not there" \
      grep -qxF "    the row's log and pictures: runs\\$row" "$work/results.lf"
    expect "runs\\$row holds the row's log" "not there" [ -s "$work/runs/$row/probe.log" ]
    [ -z "$fails" ] || expect "results.txt: among $row's failures: $fails" "not there" \
      grep -qF "    FAIL $row: $fails" "$work/results.lf"
  fi
done
expect "results.txt has a line for each row and no more" "$(wc -l <"$work/verdicts.lf") lines" \
  [ "$(wc -l <"$work/verdicts.lf")" -eq "$count" ]
closing=$(tail -n1 "$work/results.lf")
wanted="$passed passed, $failed failed, $skipped_count skipped"
expect "its closing line: $wanted" "$closing" [ "$closing" = "$wanted" ]
code=0
[ "$failed" -eq 0 ] || code=1
expect "the kit exits with $code" "$status" [ "$status" -eq "$code" ]
if [ -n "$broken" ]; then
  # It says which check failed, and keeps the row's pictures and log.
  expect "each failed row says what it saw" "$(grep -c '^    FAIL' "$work/results.lf") lines" \
    [ "$(grep -c '^    FAIL ' "$work/results.lf")" -ge "$count" ]
fi
"$here/check-results-page.sh" "$work" "${shows:-text}" || checks_status=1
# What the kit said, kept apart from the next run's (the name that is no row).
for kept in results.txt results.lf results.html console.txt console.lf; do
  [ ! -e "$work/$kept" ] || cp "$work/$kept" "$work/kit-$kept"
done

# A name that is no row: the kit says so, names the rows, and runs none.
run_kit "$work" no_such_row
expect "a name that is no row: the kit exits with 2" "$kit_status" [ "$kit_status" -eq 2 ]
expect "a name that is no row: the kit says so and names the rows" "$(head -n1 "$work/console.lf")" \
  grep -qxE "There is no row \"no_such_row\"\. The rows:( [a-z0-9_]+)* ${rows[0]}( [a-z0-9_]+)*" "$work/console.lf"
expect "a name that is no row: no results.txt" "it is there" [ ! -e "$work/results.txt" ]

# A run that passed leaves only what the kit said (a few KB, which a caller
# may check further); one that failed keeps what a person reads (those, each
# row's log and pictures).
for kept in results.txt results.lf results.html console.txt console.lf; do
  [ ! -e "$work/kit-$kept" ] || mv "$work/kit-$kept" "$work/$kept"
done
if [ "$checks_status" -eq 0 ]; then
  find "$work" -mindepth 1 -maxdepth 1 ! -name 'results.*' ! -name 'console.*' -exec rm -rf {} +
else
  find "$work" -type f \( -iname '*.exe' -o -iname '*.dll' \) -delete
  echo "The run's results, logs and pictures: $work"
fi
exit "$checks_status"
