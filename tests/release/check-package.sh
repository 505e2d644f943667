#!/usr/bin/env bash
# The release as a user gets it: the build's ZIP unpacked into a fresh
# folder and its contents checked. Its program and library are the very
# files the test kit holds, byte for byte: the kit's row unpacked runs them
# (tests/kit), as a user who unpacked the release would.
#
#   check-package.sh BUILD_DIR WORK_DIR ZIP_NAME KIT_ZIP_NAME
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 BUILD_DIR WORK_DIR ZIP_NAME KIT_ZIP_NAME" >&2; exit 2; }
build=$1 work=$2 zip=$3 kit=$4
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$(dirname "$0")/../support/checks.sh"

rm -rf "$work"
mkdir -p "$work/unpacked" "$work/kit"
for made in "$zip" "$kit"; do
  [ -f "$build/$made" ] || { fail "the build made no $made"; exit 1; }
  pass "the build made $made"
done
(cd "$work/unpacked" && cmake -E tar xf "$build/$zip")
(cd "$work/kit" && cmake -E tar xf "$build/$kit")

for file in thermometer.exe kelvralib.dll README.txt; do
  expect "the ZIP holds $file" "no such file" [ -f "$work/unpacked/$file" ]
done
count=$(find "$work/unpacked" -type f | wc -l)
expect "nothing else in the ZIP" "$count files" [ "$count" -eq 3 ]
expect "README.txt says how to use the real library" "no kelvralib.dll in it" \
  grep -q "kelvralib.dll" "$work/unpacked/README.txt"
expect "README.txt says that the Run field, start /max and /min are honoured" "not said" \
  grep -q 'start /min' "$work/unpacked/README.txt"
expect "the kit runs the release's thermometer.exe" "bin/thermometer.exe differs" \
  cmp -s "$work/unpacked/thermometer.exe" "$work/kit/bin/thermometer.exe"
expect "the kit runs the release's kelvralib.dll" "bin/stand-in/kelvralib.dll differs" \
  cmp -s "$work/unpacked/kelvralib.dll" "$work/kit/bin/stand-in/kelvralib.dll"
exit "$checks_status"
