#!/usr/bin/env bash
# The stripped exe must stay within its budget. Where the bytes go:
# link with -Wl,-Map,thermometer.map and sum the sizes per input file.
#
#   check-size.sh STRIP EXE LIMIT_BYTES
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 STRIP EXE LIMIT_BYTES" >&2; exit 2; }
strip=$1 exe=$2 limit=$3
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$(dirname "$0")/../support/checks.sh"
stripped=$(mktemp)
trap 'rm -f "$stripped"' EXIT
"$strip" -o "$stripped" "$exe"
size=$(stat -c %s "$stripped")
expect "$(basename "$exe") is $size bytes stripped, within $limit" "over by $((size - limit))" \
  [ "$size" -le "$limit" ]
exit "$checks_status"
