# shellcheck shell=bash disable=SC2034
# The one reporter of the shell checks, sourced by each: a line per check on
# stdout, as the C++ test programs print them (checks.h beside this file).
#
#   expect WHAT SEEN COMMAND...  runs COMMAND: PASS WHAT, or FAIL WHAT [seen: SEEN]
#   pass WHAT
#   fail WHAT [SEEN]
#
# checks_status turns 1 at the first failure; a script ends with
# `exit "$checks_status"`.
checks_status=0

pass() {
  echo "PASS $1"
}

fail() {
  if [ -n "${2:-}" ]; then echo "FAIL $1 [seen: $2]"; else echo "FAIL $1"; fi
  checks_status=1
}

expect() {
  local what=$1 seen=$2
  shift 2
  if "$@"; then pass "$what"; else fail "$what" "$seen"; fi
}
