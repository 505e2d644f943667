# shellcheck shell=bash
# What a shell runner of a program under Wine needs (bench/soak-test.sh,
# which runs the program without the probe), sourced: the session, a fresh
# folder holding copies of the files, and a bounded run. The rows run
# through the test kit's runner instead (tests/kit/row_run.cpp).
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
