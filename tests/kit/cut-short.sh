#!/usr/bin/env bash
# A run of the kit cut short while a row has two settings changed (new_colours:
# the decimal separator, "," for a user who has ".", and the system colours),
# as a closed console or a log-off cuts it on Windows:
#
#   1. the probe is killed mid-row: the kit puts both back itself, says so,
#      and fails the row;
#   while the row runs, a second run-tests.cmd, from the same folder and
#      from another, says that a run is running, exits 2 and changes nothing;
#   2. the kit (run-tests.exe) and then the probe are killed, as a closed
#      console ends them: both settings stay changed, the undo files with
#      them, and the program stays running;
#   3. the next run-tests.cmd ends that program (and not a thermometer.exe
#      of another folder, though a stale record has its id), puts both back before it runs anything, and says
#      so in results.txt; then check-library.cmd runs in the same folder.
#
# The kit's folder may be one whose path holds spaces and letters outside
# ASCII, as a user's may.
#
#   cut-short.sh STATE_DIR WORK_DIR KIT_ZIP SYSTEM_SAYS_EXE
set -uo pipefail
[ $# -eq 4 ] || { echo "usage: $0 STATE_DIR WORK_DIR KIT_ZIP SYSTEM_SAYS_EXE" >&2; exit 2; }
state=$1 work=$2 zip=$3 says_exe=$4
here=$(dirname "$0")
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$here/../support/checks.sh"
# shellcheck source=SCRIPTDIR/kit-checks.sh
source "$here/kit-checks.sh"
# shellcheck disable=SC1091
source "$state/env"
row=new_colours
run=$work/runs/$row

unpack_kit "$work" "$zip" || { fail "the kit unpacks into $work"; exit 1; }
# The session's own density, which another test may have set again.
set_user_settings "${SESSION_PPI:-96}" . || { fail "the user's settings are made"; exit 1; }
# Changed colours last as long as the session does (SetSysColors saves
# nothing): under Wine, as long as its server, which a process keeps alive.
mkfifo "$work/keep"
wine cmd /c 'set /p x=' <"$work/keep" >/dev/null 2>&1 &
keeper=$!
exec 9>"$work/keep"
ask_system "$says_exe" "$work/user.txt" || { fail "the system says what it is"; exit 1; }
sed 's/^/    system: /' "$work/user.txt"

# The Linux process of this session's Windows program EXE whose command
# line (its arguments joined by spaces) matches PATTERN (grep -E).
process_of() {
  local file proc
  for file in $(grep -laiF -- "$1" /proc/[0-9]*/cmdline 2>/dev/null); do
    proc=${file%/cmdline}
    tr '\0' '\n' 2>/dev/null <"$proc/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    tr '\0' ' ' 2>/dev/null <"$file" | grep -qiE -- "$2" || continue
    echo "${proc#/proc/}"
    return 0
  done
  return 1
}

# Whatever thermometer.exe a failed check left in this session, ended by its
# id, so that nothing holds the test's output open.
# shellcheck disable=SC2317 # the EXIT trap calls it
end_programs() {
  local program
  for _ in 1 2 3 4; do
    program=$(process_of thermometer.exe 'thermometer\.exe') || return 0
    kill -KILL "$program"
    sleep 0.1
  done
}
# The keeper ends when its pipe closes; but a wineserver that a later wine
# call started holds the pipe's end too, and waits for the keeper: ended
# after 10 s, so that the wait is bounded.
# shellcheck disable=SC2317 # the EXIT trap calls it
end_keeper() {
  for _ in $(seq 100); do
    kill -0 "$keeper" 2>/dev/null || { wait "$keeper"; return; }
    sleep 0.1
  done
  echo "note the session's keeper was still running 10 s after its pipe closed: ended"
  kill "$keeper" 2>/dev/null
  wait "$keeper"
}
trap 'exec 9>&-; end_programs; end_keeper' EXIT

# The kit's run of the row in the background, until the row has changed the
# separator and the colours: the probe is frozen (SIGSTOP) as soon as the
# colours' undo file is there, until the system says both changed
# (WORK/cut.txt). Then it ends the programs PROGRAM... of the run (run-tests,
# probe) by their ids, and waits for the run.
cut_short() {
  rm -rf "$run"
  run_kit "$work" "$row" 9>&- &
  local kit=$! tries=0 probe runner
  until probe=$(process_of probe.exe "probe\\.exe\"? $row"); do
    sleep 0.05
    [ $((tries += 1)) -lt 1200 ] || break
  done
  # Looked for again for a while: on a busy machine one look at /proc can
  # miss it (a loaded run missed it once, with the probe it had started there).
  tries=0
  until runner=$(process_of run-tests.exe "run-tests\\.exe\"? $row"); do
    [ -n "$probe" ] && [ $((tries += 1)) -lt 100 ] || break
    sleep 0.05
  done
  if [ -z "$probe" ] || [ -z "$runner" ]; then
    fail "the kit runs $row" "run-tests.exe ${runner:-not found}, probe.exe ${probe:-not found}"
    wait "$kit"
    return
  fi
  until [ -f "$run/colours_undo.txt" ] || [ $((tries += 1)) -ge 12000 ]; do sleep 0.005; done
  kill -STOP "$probe"
  # The probe runs on in slices until the system says both changed: each
  # slice twice the last, up to 0.04 s (well inside the time the row holds
  # its colours: a capture and its check), and as many as 60 s allow, so that
  # a busy machine, which gives the probe little of a short slice, still lets
  # it get there.
  local slice=0.01 until_s=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$until_s" ]; do
    ask_system "$says_exe" "$work/cut.txt"
    [ "$(said "$work/cut.txt" separator)|$(said "$work/cut.txt" colours)" != ",|$changed" ] || break
    kill -CONT "$probe"
    sleep "$slice"
    kill -STOP "$probe"
    case $slice in 0.01) slice=0.02 ;; *) slice=0.04 ;; esac
  done
  expect "the row has \",\" for the separator and the colours $changed" \
    "$(said "$work/cut.txt" separator) $(said "$work/cut.txt" colours)" \
    [ "$(said "$work/cut.txt" separator)|$(said "$work/cut.txt" colours)" = ",|$changed" ]
  [ -z "${while_held:-}" ] || "$while_held"
  local program
  for program in "$@"; do
    case $program in
      run-tests) kill -KILL "$runner" ;;
      probe) kill -KILL "$probe" ;;
    esac
  done
  wait "$kit"
  kit_status=$(cat "$work/status")
}
# The row's colours, as a high-contrast theme has them: the face and the text.
changed="000000 FFFFFF"

# A second run while the first holds its row, from the kit's folder $1.
# shellcheck disable=SC2317 # second_runs calls it, through cut_short
second_run() {
  local said code
  said=$( (cd "$1" && timeout 120 wine cmd /c run-tests.cmd open_ok) 2>&1 | tr -d '\r')
  code=$?
  expect "a second run from $2 exits with 2" "$code" [ "$code" -eq 2 ]
  expect "a second run from $2 says a run is running" "$said" \
    grep -q "^Another run of the test kit is running on this desktop\. " <<<"$said"
}
# shellcheck disable=SC2317 # cut_short calls it
second_runs() {
  second_run "$work" "the same folder"
  second_run "$other" "another folder"
  ask_system "$says_exe" "$work/held.txt"
  expect "the second runs left the row's settings alone" \
    "$(said "$work/held.txt" separator) $(said "$work/held.txt" colours)" \
    [ "$(said "$work/held.txt" separator)|$(said "$work/held.txt" colours)" = ",|$changed" ]
  expect "the second runs left the row's undo files" "gone" [ -e "$run/colours_undo.txt" ]
  expect "the other folder's kit wrote no results.txt" "it did" [ ! -e "$other/results.txt" ]
}
other=$(realpath -m "$work/../another kit")
unpack_kit "$other" "$zip" || { fail "a second kit unpacks into $other"; exit 1; }

# 1. The probe killed: the kit's own put-back.
while_held=second_runs cut_short probe
ask_system "$says_exe" "$work/after_probe.txt"
expect_settings "the probe killed mid-row, the kit put back" "$work/user.txt" "$work/after_probe.txt"
for undo in locale colours; do
  expect "the kit took $undo""_undo.txt away" "it is there" [ ! -e "$run/${undo}_undo.txt" ]
done
if left=$(process_of thermometer.exe 'thermometer\.exe'); then
  fail "the kit ended the program the row left" "it runs (process $left)"
else
  pass "the kit ended the program the row left"
fi
for line in "row 1 of 1: FAIL $row (" "    (put back the settings the row changed)" \
  "    (ended the program the row left running)" "0 passed, 1 failed, 0 skipped"; do
  expect "results.txt: $line" "not there" grep -qF -- "$line" "$work/results.lf"
done
expect "the kit exits with 1" "$kit_status" [ "$kit_status" -eq 1 ]

# 2. The kit killed, then the probe: nothing puts them back.
cut_short run-tests probe
ask_system "$says_exe" "$work/left.txt"
expect "the run cut short left them changed" "$(said "$work/left.txt" separator) $(said "$work/left.txt" colours)" \
  [ "$(said "$work/left.txt" separator)|$(said "$work/left.txt" colours)" = ",|$changed" ]
left_pattern="runs.$row.thermometer\\.exe"
left=$(process_of thermometer.exe "$left_pattern")
expect "the run cut short left the program running" "it does not run" [ -n "$left" ]
# A thermometer.exe that is not the kit's, minimised out of the row's way.
cp "$work/bin/thermometer.exe" "$work/kelvralib.dll" "$other/"
(cd "$other" && wine start /min thermometer.exe)
bystander=''
for _ in $(seq 200); do
  bystander=$(process_of thermometer.exe 'another kit.thermometer\.exe') && break
  sleep 0.05
done
expect "a thermometer.exe of another folder runs" "it does not" [ -n "$bystander" ]
# An earlier open_ok's record of its program, whose id Windows has since
# given to that other thermometer.exe: the left program's start time with
# the other's id (Wine's debugger lists the ids).
read -r left_id left_start <"$run/thermometer.pid"
other_id=$(timeout 30 wine winedbg --command "info proc" 2>/dev/null | tr -d '\r' |
  sed -n "s/^.\([0-9a-f]\{8\}\) .*'thermometer\.exe'$/\1/p" | while read -r id; do
  [ "$((16#$id))" = "$left_id" ] || echo "$((16#$id))"
done)
expect "Wine's debugger gives the other thermometer.exe's id" "${other_id:-none}" [ -n "$other_id" ]
mkdir -p "$work/runs/open_ok"
echo "$other_id $left_start" >"$work/runs/open_ok/thermometer.pid"

# 3. The next run: both back before its first row, which reads them.
run_kit "$work" open_ok 9>&-
sed 's/^/    /' "$work/console.lf"
ask_system "$says_exe" "$work/repaired.txt"
expect_settings "the next run put back" "$work/user.txt" "$work/repaired.txt"
expect "results.txt, after the header: the program ended, the put-back, then the row" \
  "$(sed -n '5,7p' "$work/results.lf")" \
  [ "$(sed -n '5,7p' "$work/results.lf" | sed 's/ ([0-9.]* s)$//')" = "Ended the program an earlier run of $row left running
Put back the settings an earlier run of $row left changed
row 1 of 1: PASS open_ok" ]
if left=$(process_of thermometer.exe "$left_pattern"); then
  fail "the next run ended the program the run cut short left" "it runs (process $left)"
else
  pass "the next run ended the program the run cut short left"
fi
if [ -n "$bystander" ] && [ -d "/proc/$bystander" ]; then
  pass "the next run left the thermometer.exe of another folder running"
  kill -KILL "$bystander"
else
  fail "the next run left the thermometer.exe of another folder running" "it ended"
fi
expect "the header gives the separator put back" "$(sed -n 4p "$work/results.lf")" \
  [ "$(sed -n 4p "$work/results.lf")" = "Decimal separator: \"$(said "$work/user.txt" separator)\"" ]
for undo in locale colours; do
  expect "the next run took $undo""_undo.txt away" "it is there" [ ! -e "$run/${undo}_undo.txt" ]
done
expect "the kit exits with 0" "$kit_status" [ "$kit_status" -eq 0 ]

# check-library.cmd, from the same folder, on the stand-in beside it.
report=$( (cd "$work" && timeout 120 wine cmd /c check-library.cmd) 2>&1 | tr -d '\r')
code=$?
expect "check-library.cmd exits with 0 on the stand-in" "$code" [ "$code" -eq 0 ]
library=$(winepath -w "$work")\\kelvralib.dll
expect "check-library.cmd names the library beside it, $library" "not there" grep -qF -- "$library" <<<"$report"
expect "check-library.cmd writes library-report.txt" "not there" [ -s "$work/library-report.txt" ]
rm -rf "$other"
exit "$checks_status"
