#!/usr/bin/env bash
# Makes the release ZIP so that the same files always give the same bytes:
# the files in the order given, each with the same time (1 January 2000,
# UTC) and mode, and no extra fields (zip -X leaves out the owner and the
# access and change times, which differ from build to build).
#
#   make-zip.sh ZIP STAGING_DIR FILE...
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 ZIP STAGING_DIR FILE..." >&2; exit 2; }
zip=$1 staging=$2
shift 2
rm -rf "$staging" "$zip"
mkdir -p "$staging"
names=()
for file in "$@"; do
  cp "$file" "$staging/"
  names+=("$(basename "$file")")
done
cd "$staging"
chmod 0644 "${names[@]}"
touch -d @946684800 "${names[@]}"
TZ=UTC zip -X -D -q "$zip" "${names[@]}"
