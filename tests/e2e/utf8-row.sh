#!/usr/bin/env bash
# Runs one row as run-row.sh does, with Windows' ANSI code page UTF-8 (65001),
# as "Use Unicode UTF-8 for worldwide language support" sets it: Wine takes
# its code pages from the Unix locale, and a locale whose Windows one has no
# ANSI code page (Hindi, India) gives it UTF-8. The locale is compiled once
# beside WORK_DIR, so the machine's own are not touched, and the run must
# show that the probe saw 65001.
#
#   utf8-row.sh STATE_DIR NAME WORK_DIR KIT_ZIP EXE BOUND_SECONDS
set -euo pipefail
[ $# -eq 6 ] || { echo "usage: $0 STATE_DIR NAME WORK_DIR KIT_ZIP EXE BOUND_SECONDS" >&2; exit 2; }
name=$2 work=$3
locales=$(dirname "$work")/utf8-locale
if [ ! -d "$locales/hi_IN.UTF-8" ]; then
  mkdir -p "$locales"
  timeout 60 localedef -i hi_IN -f UTF-8 "$locales/hi_IN.UTF-8" ||
    { echo "FAIL the hi_IN.UTF-8 locale is compiled (localedef, from the package locales)"; exit 1; }
fi
status=0
LOCPATH=$locales LC_ALL=hi_IN.UTF-8 "$(dirname "$0")/run-row.sh" "$@" || status=$?
# The row ran under 65001: it says so in its log.
if ! tr -d '\r' <"$work/runs/$name/probe.log" | grep -q 'UTF-8 code page (65001)'; then
  echo "FAIL $name ran under the UTF-8 code page: its log names 65001"
  status=1
fi
exit "$status"
