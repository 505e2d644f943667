# shellcheck shell=bash
# What the shell runners of a program under Wine share (tests/e2e/run-row.sh,
# bench/soak-test.sh), sourced by each: the session, a fresh folder holding
# copies of the files, and a bounded run. The test kit does the same on
# Windows itself in C++ (tests/kit/row_run.cpp).
#
#   enter_session STATE          the environment of the session in STATE
#                                (its display, prefix and wine)
#   fresh_folder DIR FILE...     DIR made anew, with copies of FILE... in it
#   bounded_wine SECONDS PROGRAM ARGS...
#                                wine PROGRAM ARGS..., ended after SECONDS
#                                (status 124); the programs bound their own
#                                waits, so this only catches one that hangs
#   windows_path PATH            PATH as the programs in the session name it

enter_session() {
  # shellcheck disable=SC1091
  source "$1/env"
}

fresh_folder() {
  local dir=$1
  shift
  rm -rf "$dir"
  mkdir -p "$dir"
  [ $# -eq 0 ] || cp "$@" "$dir/"
}

bounded_wine() {
  local seconds=$1
  shift
  timeout "$seconds" wine "$@"
}

windows_path() {
  winepath -w "$1"
}
