#!/usr/bin/env bash
# Two clean builds of the source tree with the toolchain file of the build
# under test, in two folders with different paths, must give the same bytes
# for the exe, the DLL and the release ZIP, and neither folder's path may
# appear in them. The ZIP's files carry the commit's time.
#
#   check-reproducible.sh SOURCE_DIR TOOLCHAIN_FILE WORK_DIR ZIP_NAME
set -uo pipefail
[ $# -eq 4 ] || { echo "usage: $0 SOURCE_DIR TOOLCHAIN_FILE WORK_DIR ZIP_NAME" >&2; exit 2; }
source_dir=$(cd "$1" && pwd) toolchain=$2 work=$3 zip=$4
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$(dirname "$0")/../support/checks.sh"
files=(thermometer.exe kelvralib.dll "$zip")

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
first=$work/one second=$work/a-second-build-folder
for dir in "$first" "$second"; do
  if ! { cmake -S "$source_dir" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" &&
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
# Every entry dated at the commit (DOS times count in steps of 2 s), or at
# SOURCE_DATE_EPOCH when that is set.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || echo 946684800)}
dated=$(TZ=UTC unzip -Z -T "$first/$zip" | awk '$7 ~ /^[0-9]+\.[0-9]+$/ { print $7 }' | sort -u)
seen=$(for stamp in $dated; do
  TZ=UTC date -d "${stamp:0:8} ${stamp:9:2}:${stamp:11:2}:${stamp:13:2}" +%s
done)
one_time_near() { [ "$(wc -l <<<"$1")" -eq 1 ] && [ -n "$1" ] && [ $(($1 - $2)) -ge -1 ] && [ $(($1 - $2)) -le 1 ]; }
expect "the ZIP's files carry the commit's time: $(TZ=UTC date -d "@$epoch" '+%F %T') UTC" \
  "$dated" one_time_near "$seen" "$epoch"
[ "$checks_status" -eq 0 ] && rm -rf "$work"
exit "$checks_status"
