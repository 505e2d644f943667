# shellcheck shell=bash
# What the shell tests of the kit share (run-kit.sh, cut-short.sh), sourced
# after tests/support/checks.sh, in a session's environment: the kit
# unpacked and run as a user runs it, and what it wrote held to what the
# Windows under it says (tests/support/system_says.cpp).
#
#   unpack_kit WORK ZIP           the kit in WORK, made anew
#   ask_system EXE FILE           what system-says.exe says, into FILE
#   said FILE NAME                one of its values
#   windows_text FILE             the Windows, as the kit's reports name it
#   run_kit WORK NAME...          wine cmd /c run-tests.cmd NAME... in WORK:
#                                 kit_status (also in WORK/status),
#                                 WORK/console.lf, WORK/results.lf
#   expect_header WORK FILE ZIP FROM TO
#                                 results.txt's first four lines as FILE's
#                                 system has them, its run between FROM and TO
#   expect_settings WHAT FILE NOW the separator and colours of NOW as in FILE
#   set_user_settings PPI SEP     the user's density and decimal separator
#   expect_notepad_text WHAT FILE FILE as every Notepad since XP reads it:
#                                 UTF-8 with a byte-order mark, CRLF lines

unpack_kit() {
  rm -rf "$1"
  mkdir -p "$1"
  local zip
  zip=$(realpath "$2")
  (cd "$1" && cmake -E tar xf "$zip")
}

ask_system() {
  timeout 60 wine "$1" | tr -d '\r' >"$2"
}

said() {
  sed -n "s/^$2 //p" "$1"
}

# The same for a name said once a line for each of several (monitor), on one line.
said_all() {
  said "$1" "$2" | sed ':a;N;$!ba;s/\n/; /g'
}

windows_text() {
  local pack
  pack=$(said "$1" pack)
  echo "Windows $(said "$1" windows) build $(said "$1" build)${pack:+ $pack}, $(said "$1" bits)-bit"
}

# A minute as the kit prints it, for FROM and TO.
kit_minute() {
  date '+%Y-%m-%d %H:%M'
}

run_kit() {
  local work=$1
  shift
  rm -f "$work/results.txt" "$work/results.lf" "$work/status"
  # The kit bounds every row itself; this only catches a kit that hangs.
  (cd "$work" && timeout 900 wine cmd /c run-tests.cmd "$@") >"$work/console.txt" 2>&1
  kit_status=$?
  echo "$kit_status" >"$work/status"
  tr -d '\r' <"$work/console.txt" >"$work/console.lf"
  [ -f "$work/results.txt" ] || return 1
  sed '1s/^\xEF\xBB\xBF//' "$work/results.txt" | tr -d '\r' >"$work/results.lf"
}

expect_header() {
  local work=$1 says=$2 zip=$3 from=$4 to=$5
  local version monitors separator
  version=$(basename "$zip" | sed -n 's/^thermometer-\(.*\)-tests-win32\.zip$/\1/p')
  local first run
  first=$(sed -n 1p "$work/results.lf")
  local named
  named="Test kit of thermometer $version|$(winepath -w "$work")"
  expect "results.txt names the kit and its folder: $named" "$first" \
    [ "${first%%, run *}|${first##* in }" = "$named" ]
  run=$(sed -n 's/^Test kit of thermometer .*, run \([0-9-]* [0-9:]*\) in .*$/\1/p' "$work/results.lf")
  expect "results.txt gives the time of the run, $from to $to" "$run" \
    bash -c '[[ ! "$1" < "$2" && ! "$1" > "$3" ]]' _ "$run" "$from" "$to"
  monitors=$(said "$says" monitors)
  separator=$(said "$says" separator)
  # Both densities where the program's window opens at another than the sign-in one.
  local screen ppi window_ppi
  ppi=$(said "$says" ppi) window_ppi=$(said "$says" window_ppi)
  screen="$ppi ppi"
  [ "$window_ppi" = "$ppi" ] || screen+=" at sign-in, $window_ppi ppi where the program's window opens"
  # Each monitor and its work area, in the order the system lists them.
  local areas
  areas=$(said_all "$says" monitor)
  local line=2 wanted
  for wanted in "$(windows_text "$says")" \
    "Screen: $screen, $monitors monitor$([ "$monitors" = 1 ] || echo s)${areas:+: $areas}" \
    "Decimal separator: \"$separator\""; do
    expect "results.txt line $line, as the system says: $wanted" "$(sed -n "${line}p" "$work/results.lf")" \
      [ "$(sed -n "${line}p" "$work/results.lf")" = "$wanted" ]
    line=$((line + 1))
  done
}

expect_settings() {
  local what=$1 before=$2 now=$3 name
  for name in separator colours monitor; do
    expect "$what: the $name \"$(said_all "$before" "$name")\"" "$(said_all "$now" "$name")" \
      [ "$(said_all "$now" "$name")" = "$(said_all "$before" "$name")" ]
  done
}

set_user_settings() {
  timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null &&
    timeout 60 wine reg add 'HKCU\Control Panel\International' /v sDecimal /d "$2" /f >/dev/null
}

expect_notepad_text() {
  local what=$1 file=$2
  expect "$what is UTF-8 with a byte-order mark" "$(head -c3 "$file" | od -An -tx1)" \
    [ "$(head -c3 "$file" | od -An -tx1)" = " ef bb bf" ]
  expect "$what ends each line with CRLF" "$(grep -vc $'\r$' "$file") without" \
    [ "$(grep -vc $'\r$' "$file")" -eq 0 ]
}
