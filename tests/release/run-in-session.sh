#!/usr/bin/env bash
# Runs a Windows program inside the test run's Wine session.
#
#   run-in-session.sh STATE_DIR PROGRAM.exe ARGS...
set -euo pipefail
state=$1
shift
# shellcheck disable=SC1091
source "$state/env"
args=()
for arg in "$@"; do
  # Paths of files go to Wine in its own form.
  if [ -e "$arg" ]; then args+=("$(winepath -w "$arg")"); else args+=("$arg"); fi
done
exec timeout 60 wine "${args[@]}"
