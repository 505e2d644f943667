#!/usr/bin/env bash
# The scenarios ctest runs must be exactly the probe's table, so that a row
# added to the table is never silently left out.
#
#   check-scenario-list.sh STATE_DIR PROBE_EXE NAME...
set -euo pipefail
state=$1 probe=$2
shift 2
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$(dirname "$0")/../support/checks.sh"
# shellcheck disable=SC1091
source "$state/env"
table=$(timeout 60 wine "$probe" list | tr -d '\r' | sort)
listed=$(printf '%s\n' "$@" | sort)
if [ "$table" != "$listed" ]; then
  fail "the probe's table and the CMake list differ:"
  diff <(echo "$table") <(echo "$listed") || true
  exit 1
fi
pass "$(echo "$table" | wc -l) scenarios, the same in the probe and in CMake"
