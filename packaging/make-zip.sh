#!/usr/bin/env bash
# Makes a ZIP (the release, the test kit) so that the same files always give
# the same bytes: the files in the order given, each with the same time (the
# seconds in DATE_FILE, see source-date.sh, stored as UTC) and mode, no
# folder entries, and no extra fields (zip -X leaves out the owner and the
# access and change times, which differ from build to build).
#
#   make-zip.sh ZIP STAGING_DIR DATE_FILE FILE|NAME=FILE...
#
# FILE goes in under its own name; NAME=FILE under NAME, a path in the ZIP.
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: $0 ZIP STAGING_DIR DATE_FILE FILE|NAME=FILE..." >&2; exit 2; }
zip=$1 staging=$2 epoch=$(cat "$3")
shift 3
rm -rf "$staging" "$zip"
mkdir -p "$staging"
names=()
for entry in "$@"; do
  if [[ $entry == *=* ]]; then
    name=${entry%%=*} file=${entry#*=}
  else
    name=$(basename "$entry") file=$entry
  fi
  mkdir -p "$(dirname "$staging/$name")"
  cp "$file" "$staging/$name"
  names+=("$name")
done
cd "$staging"
chmod 0644 "${names[@]}"
touch -d "@$epoch" "${names[@]}"
TZ=UTC zip -X -D -q "$zip" "${names[@]}"
