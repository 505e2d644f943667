#!/usr/bin/env bash
# The time the release's files carry, as the reproducible-builds convention
# has it: SOURCE_DATE_EPOCH when set, else the time of the commit being
# built, else (a source tree without git) 1 January 2000, UTC. Writes the
# seconds to FILE only when they changed, so that the ZIP is made again only
# then.
#
#   source-date.sh SOURCE_DIR FILE
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SOURCE_DIR FILE" >&2; exit 2; }
source_dir=$1 file=$2
epoch=${SOURCE_DATE_EPOCH:-}
if [ -z "$epoch" ]; then
  epoch=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null) || epoch=
fi
[ -n "$epoch" ] || epoch=946684800
if [[ ! $epoch =~ ^[0-9]+$ ]]; then
  echo "SOURCE_DATE_EPOCH is not a number of seconds: $epoch" >&2
  exit 1
fi
if [ "$(cat "$file" 2>/dev/null)" != "$epoch" ]; then
  mkdir -p "$(dirname "$file")"
  echo "$epoch" >"$file"
fi
