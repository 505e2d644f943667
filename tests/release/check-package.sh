#!/usr/bin/env bash
# The release as a user gets it: the build's ZIP unpacked into a fresh
# folder, its contents checked, and the program run from there with the
# stand-in sensor library it ships: the probe's row ROW.
#
#   check-package.sh STATE_DIR BUILD_DIR WORK_DIR ZIP_NAME PROBE_EXE ROW
set -euo pipefail
[ $# -eq 6 ] || { echo "usage: $0 STATE_DIR BUILD_DIR WORK_DIR ZIP_NAME PROBE_EXE ROW" >&2; exit 2; }
state=$1 build=$2 work=$3 zip=$4 probe=$5 row=$6
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$(dirname "$0")/../support/checks.sh"

rm -rf "$work"
mkdir -p "$work/unpacked"
[ -f "$build/$zip" ] || { fail "the build made no $zip"; exit 1; }
pass "the build made $zip"
(cd "$work/unpacked" && cmake -E tar xf "$build/$zip")

for file in thermometer.exe kelvralib.dll README.txt; do
  expect "the ZIP holds $file" "no such file" [ -f "$work/unpacked/$file" ]
done
count=$(find "$work/unpacked" -type f | wc -l)
expect "nothing else in the ZIP" "$count files" [ "$count" -eq 3 ]
expect "README.txt says how to use the real library" "no kelvralib.dll in it" \
  grep -q "kelvralib.dll" "$work/unpacked/README.txt"

# shellcheck disable=SC1091
source "$state/env"
timeout 100 wine "$probe" "$row" "$(winepath -w "$work/unpacked")" || checks_status=1
exit "$checks_status"
