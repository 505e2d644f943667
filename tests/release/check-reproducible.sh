#!/usr/bin/env bash
# Two clean builds of the source tree, in two folders with different paths,
# must give the same bytes for the exe, the DLL and the release ZIP, and
# neither folder's path may appear in them.
#
#   check-reproducible.sh SOURCE_DIR WORK_DIR ZIP_NAME
set -uo pipefail
[ $# -eq 3 ] || { echo "usage: $0 SOURCE_DIR WORK_DIR ZIP_NAME" >&2; exit 2; }
source_dir=$(cd "$1" && pwd) work=$2 zip=$3
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$(dirname "$0")/../support/checks.sh"
files=(thermometer.exe kelvralib.dll "$zip")

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
first=$work/one second=$work/a-second-build-folder
for dir in "$first" "$second"; do
  if ! { cmake -S "$source_dir" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-i686.cmake" &&
    cmake --build "$dir" -j "$(nproc)" --target release_zip; } >"$dir.log" 2>&1; then
    fail "the build in $dir"
    tail -30 "$dir.log"
    exit 1
  fi
done

for file in "${files[@]}"; do
  a=$(sha256sum <"$first/$file" | cut -d' ' -f1)
  b=$(sha256sum <"$second/$file" | cut -d' ' -f1)
  expect "$file is the same from both folders: $a" "$b from the second" [ "$a" = "$b" ]
done

# Paths in the binaries, as narrow or as UTF-16 text.
not_in() { ! grep -qF "$1" <<<"$2"; }
for file in thermometer.exe kelvralib.dll; do
  text=$( (strings -a "$first/$file"; strings -a -e l "$first/$file") | sort -u)
  for path in "$source_dir" "$first"; do
    expect "$file holds no path $path" "it does" not_in "$path" "$text"
  done
done
[ "$checks_status" -eq 0 ] && rm -rf "$work"
exit "$checks_status"
