#!/usr/bin/env bash
# The stripped exe must stay within its budget. Where the bytes go:
# link with -Wl,-Map,thermometer.map and sum the sizes per input file.
#
#   check-size.sh STRIP EXE LIMIT_BYTES
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 STRIP EXE LIMIT_BYTES" >&2; exit 2; }
strip=$1 exe=$2 limit=$3
stripped=$(mktemp)
trap 'rm -f "$stripped"' EXIT
"$strip" -o "$stripped" "$exe"
size=$(stat -c %s "$stripped")
if [ "$size" -le "$limit" ]; then
  echo "PASS $(basename "$exe") is $size bytes stripped, within $limit"
else
  echo "FAIL $(basename "$exe") is $size bytes stripped, over $limit by $((size - limit))"
  exit 1
fi
