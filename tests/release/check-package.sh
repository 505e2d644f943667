#!/usr/bin/env bash
# The release as a user gets it: the build's ZIP unpacked into a fresh
# folder, its contents checked, and the program run from there with the
# stand-in sensor library it ships.
#
#   check-package.sh STATE_DIR BUILD_DIR WORK_DIR ZIP_NAME PROBE_EXE
set -euo pipefail
[ $# -eq 5 ] || { echo "usage: $0 STATE_DIR BUILD_DIR WORK_DIR ZIP_NAME PROBE_EXE" >&2; exit 2; }
state=$1 build=$2 work=$3 zip=$4 probe=$5

rm -rf "$work"
mkdir -p "$work/unpacked"
[ -f "$build/$zip" ] || { echo "FAIL the build made no $zip"; exit 1; }
echo "PASS the build made $zip"
(cd "$work/unpacked" && cmake -E tar xf "$build/$zip")

status=0
for file in thermometer.exe kelvralib.dll README.txt; do
  if [ -f "$work/unpacked/$file" ]; then echo "PASS the ZIP holds $file"; else
    echo "FAIL the ZIP holds $file"; status=1; fi
done
count=$(find "$work/unpacked" -type f | wc -l)
if [ "$count" -eq 3 ]; then echo "PASS nothing else in the ZIP"; else
  echo "FAIL the ZIP holds $count files"; status=1; fi
grep -q "kelvralib.dll" "$work/unpacked/README.txt" && echo "PASS README.txt says how to use the real library" ||
  { echo "FAIL README.txt says how to use the real library"; status=1; }

# shellcheck disable=SC1091
source "$state/env"
timeout 100 wine "$probe" unpacked "$(winepath -w "$work/unpacked")" || status=1
exit $status
