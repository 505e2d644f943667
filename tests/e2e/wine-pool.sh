#!/usr/bin/env bash
# A pool of WOW64 Wine sessions that tests borrow one at a time, so that
# tests in different sessions run side by side: POOL/1 .. POOL/COUNT, each a
# session of wine-session.sh (its own display and prefix), started side by
# side.
#
#   wine-pool.sh start POOL COUNT
#   wine-pool.sh stop POOL
#
# Stop also deletes the prefixes (over a GB each, wine-session.sh's stop):
# every start makes them anew.
set -uo pipefail
here=$(dirname "$0")
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$here/../support/checks.sh"
usage() {
  echo "usage: $0 start POOL COUNT | stop POOL" >&2
  exit 2
}

# Stops every session of the pool side by side, those of a larger pool of
# an earlier run too.
stop() {
  local state
  for state in "$pool"/[0-9]*/; do
    [ -d "$state" ] || continue
    "$here/wine-session.sh" stop "$state" &
  done
  wait
  return 0
}

start() {
  local i
  mkdir -p "$pool"
  stop >/dev/null
  declare -A pids
  for i in $(seq "$count"); do
    "$here/wine-session.sh" start "$pool/$i" wow64 >"$pool/$i.log" 2>&1 &
    pids[$i]=$!
  done
  for i in $(seq "$count"); do
    if wait "${pids[$i]}"; then
      pass "session $i: $(tail -n1 "$pool/$i.log")"
    else
      fail "session $i did not start:"
      sed 's/^/    /' "$pool/$i.log"
    fi
  done
  [ "$checks_status" -eq 0 ] || stop
  return "$checks_status"
}

[ $# -ge 2 ] || usage
pool=$(realpath -m "$2")
case $1 in
  start) [ $# -eq 3 ] || usage; count=$3; start ;;
  stop) [ $# -eq 2 ] || usage; stop ;;
  *) usage ;;
esac
