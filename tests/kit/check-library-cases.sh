#!/usr/bin/env bash
# The library report against libraries whose habits are known: the stand-in,
# where it finds nothing to report; the fake's habits, each found and named;
# and bad input, a sentence and exit code 2. Each is run as a user runs it,
# `wine cmd /c check-library.cmd [PATH]` beside check-library.exe, and its
# first lines are held to what the system says (system-says.exe, named by
# KIT_SYSTEM_SAYS). The cases run side by side in one Wine session: the
# report opens no window.
#
#   check-library-cases.sh STATE_DIR WORK_DIR CHECKER_EXE STAND_IN_DLL \
#                          FAKE_DLL FAKE_CDECL_DLL PARTIAL_DLL RUNTIME_DLLS_DLL [DLL64]
#
# RUNTIME_DLLS_DLL is the fake that imports libgcc's and libstdc++'s DLLs,
# which lie beside it: the library runtime_dlls has them beside it too,
# runtime_dlls_alone has not.
#
# Without DLL64 (no compiler for x64) that case is skipped.
set -uo pipefail
[ $# -ge 8 ] || { echo "usage: $0 STATE WORK CHECKER STAND_IN FAKE FAKE_CDECL PARTIAL RUNTIME_DLLS [DLL64]" >&2; exit 2; }
state=$1 work=$2 checker=$3
declare -A library=([stand_in]=$4 [fake]=$5 [fake_cdecl]=$6 [partial]=$7 [runtime_dlls]=$8
  [runtime_dlls_alone]=$8 [dll64]=${9:-})
here=$(dirname "$0")
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$here/../support/checks.sh"
# shellcheck source=SCRIPTDIR/kit-checks.sh
source "$here/kit-checks.sh"

# NAME|LIBRARY|SCRIPT|EXIT CODE|PHRASE|...: each phrase must be in the report
# (console and file); one starting with ! must not be. LIBRARY@FOLDER puts
# the library in FOLDER and names it: check-library.cmd "FOLDER\kelvralib.dll".
cases=(
  "stand_in|stand_in||0|ok    calling convention: __stdcall|ok    SSE control register (MXCSR): kept, at load and in every call|get_temp(0) #10     status 1|!get_temp(0) #11|ok    answers: every call answered 1; faults: none|Nothing to report: the library does what its interface says.|!FOUND"
  "named|stand_in@sensor dir||0|Nothing to report: the library does what its interface says."
  "cdecl|fake_cdecl||1|FOUND calling convention: __cdecl (the caller removes the arguments)|!FOUND registers"
  "registers|fake|regs|1|FOUND registers: load_kelvra, get_temp and unload_kelvra returned with EBX, ESI and EDI changed|FOUND direction flag: load_kelvra, get_temp and unload_kelvra returned with it set|ok    calling convention: __stdcall|2 things to report (FOUND above).|!FOUND x87|!FOUND bytes"
  "ebp_cdecl|fake_cdecl|regs ebp|1|returned with EBX, ESI, EDI and EBP changed|FOUND calling convention: __cdecl"
  "mmx|fake|x87 mmx|1|FOUND MMX state: load_kelvra, get_temp and unload_kelvra left it (no EMMS)|!FOUND x87 stack"
  "x87_values|fake|x87 3|1|FOUND x87 stack: load_kelvra, get_temp and unload_kelvra left 3 values on it|!FOUND MMX"
  "single_precision|fake|fpu 0x007F|1|FOUND x87 control word: loading the library changed it from 037F (extended precision, round to nearest, all exceptions masked) to 007F (single precision|returned with 007F (single precision, round to nearest, all exceptions masked) where the program had 037F"
  "mxcsr_unmasked|fake|mxcsr 0x1900|1|FOUND SSE control register (MXCSR): loading the library changed it from 1F80 (round to nearest, all exceptions masked) to 1900 (round to nearest, unmasked: invalid, zero divide and overflow)|load_kelvra, get_temp and unload_kelvra returned with 1900 (round to nearest, unmasked: invalid, zero divide and overflow) where the program had 1F80|!FOUND x87"
  "mxcsr_flush_to_zero|fake|mxcsr 0x9FC0 calls|1|returned with 9FC0 (round to nearest, flush to zero, denormals are zero, all exceptions masked) where the program had 1F80 (round to nearest, all exceptions masked)|!loading the library changed"
  "unmasked|fake|fpu 0x0340 calls|1|left an unmasked one pending|unmasked: invalid, denormal, zero divide, overflow, underflow and precision|!loading the library changed"
  "writes_32_bits|fake|temp_width 32|1|FOUND bytes written into the reading: 4 where 2 are declared"
  "writes_64_bits|fake_cdecl|temp_width 64|1|FOUND bytes written into the reading: 8 where 2 are declared"
  "writes_nothing|fake|temp_width 0|1|FOUND bytes written into the reading: none, though get_temp answered 1|shows \"0\""
  "message_loop|fake|temp_pump 100|1|FOUND message loop: get_temp took messages|!load_kelvra took"
  "failed_read|fake|temp 1 235 0\ntemp 0 999 0\ntemp 2 999 0\ntemp 1 5 0|1|get_temp(0) #1      status 1|shows \"23.5\"|get_temp(0) #2      status 0|get_temp(0) #3      status 2|the label keeps its text|shows \"0.5\"|FOUND get_temp failed (answered other than 1) in 2 of 10 reads|1 thing to report (FOUND above)."
  "slow_read|fake|temp 1 235 0\ntemp 1 235 600\ntemp 1 235 0|1|FOUND time: the longest call was get_temp, |; the window answers nothing while a call runs|1 thing to report (FOUND above)."
  "fault_in_read|fake|temp 1 235 0\ntemp fault|1|get_temp(0) #2      crashed after|FOUND fault: get_temp crashed: Access violation at address|in module 'kelvralib.dll'. Write of|!get_temp(0) #3|unload_kelvra()     status 1|ok    fault, met as the program meets it (the library bound at load time): get_temp crashed"
  "open_fails|fake|load 0|1|FOUND load_kelvra answered 0 (not 1)|!get_temp(0)|unload_kelvra()"
  "no_library|none||2|There is no kelvralib.dll at"
  "not_a_library|text||2|kelvralib.dll is not a Windows library"
  "a_program|program||2|kelvralib.dll is a program, not a library"
  "x64_library|dll64||2|kelvralib.dll is a library for x64 (64-bit) processors. The program is 32-bit"
  "missing_export|partial||2|kelvralib.dll lacks get_temp, which the program calls"
  "fault_in_open|fake|load fault|2|load_kelvra(888)    crashed after|Access violation|The open crashed"
  "privileged_in_open|fake|load fault privileged|2|crashed after|Privileged instruction|The open crashed"
  "runtime_dlls_beside|runtime_dlls|temp 1 235 0\ntemp fault|1|DLLs it imports:|  libgcc_s_dw2-1.dll: beside it|  libstdc++-6.dll: beside it|  KERNEL32.dll: in the system|FOUND fault: get_temp crashed: Access violation|ok    fault, met as the program meets it (the library bound at load time): get_temp crashed: Access violation"
  "runtime_dll_missing|runtime_dlls_alone||2|  libgcc_s_dw2-1.dll: missing, neither beside it nor in the system nor on the PATH: Windows would refuse to start the program|Windows could not load kelvralib.dll"
  "sse_fault_in_read|fake|temp 1 235 0\ntemp fault ssediv|1|FOUND fault: get_temp crashed: Floating point division by zero|!External exception"
  "ends_process|fake|temp 1 235 0\ntemp exit|2|kelvralib.dll ended the process (exit code 1) inside get_temp|without releasing the sensor"
  "never_returns|fake|temp 1 235 0\ntemp hang|2|kelvralib.dll had not returned inside get_temp after 30 s"
)

rm -rf "$work"
mkdir -p "$work"
# shellcheck disable=SC1091
source "$state/env"
ask_system "${KIT_SYSTEM_SAYS:?the path of system-says.exe}" "$work/system.txt" ||
  { fail "the system says what it is"; exit 1; }
declare -A pids
for entry in "${cases[@]}"; do
  IFS='|' read -r name lib script _ <<<"$entry"
  dir=$work/$name
  mkdir -p "$dir"
  cp "$checker" "$dir/check-library.exe"
  cp "$(dirname "$checker")/check-library-bound.exe" "$dir/"
  cp "$here/check-library.cmd" "$dir/"
  named=() place=$dir
  if [ "${lib#*@}" != "$lib" ]; then
    place=$dir/${lib#*@}
    mkdir -p "$place"
    named=("${lib#*@}\\kelvralib.dll")
    lib=${lib%@*}
  fi
  case $lib in
    none) ;;
    text) echo "not a library" >"$dir/kelvralib.dll" ;;
    program) cp "$checker" "$dir/kelvralib.dll" ;;
    *)
      if [ -z "${library[$lib]}" ]; then
        echo "note $name: skipped, no $lib library was built"
        continue
      fi
      cp "${library[$lib]}" "$place/kelvralib.dll"
      if [ "$lib" = runtime_dlls ]; then
        for companion in "$(dirname "${library[$lib]}")"/*.dll; do
          [ "$(basename "$companion")" = kelvralib.dll ] || cp "$companion" "$place/"
        done
      fi
      ;;
  esac
  [ -z "$script" ] || printf '%b\n' "$script" >"$dir/kelvra_script.txt"
  # The checker bounds every wait itself (30 s a call); the timeout only
  # catches a checker that hangs.
  (cd "$dir" && timeout 90 wine cmd /c check-library.cmd "${named[@]}" >console.txt 2>&1
    echo $? >exit.txt) &
  pids[$name]=$!
done
for name in "${!pids[@]}"; do wait "${pids[$name]}"; done

for entry in "${cases[@]}"; do
  IFS='|' read -r name lib script code phrases <<<"$entry"
  dir=$work/$name
  [ -e "$dir/exit.txt" ] || continue
  seen=$(cat "$dir/exit.txt")
  expect "$name: exit code $code" "$seen" [ "$seen" = "$code" ]
  tr -d '\r' <"$dir/console.txt" >"$dir/console.lf"
  # The file holds what the console showed, after its byte-order mark.
  sed '1s/^\xEF\xBB\xBF//' "$dir/library-report.txt" 2>/dev/null | tr -d '\r' >"$dir/report.lf"
  expect_notepad_text "$name: library-report.txt" "$dir/library-report.txt"
  expect "$name: library-report.txt holds what the console showed" "see $dir" \
    cmp -s "$dir/console.lf" "$dir/report.lf"
  IFS='|' read -r _ lib _ <<<"$entry"
  dll="$(winepath -w "$dir")\kelvralib.dll"
  [ "${lib#*@}" = "$lib" ] || dll="$(winepath -w "$dir")\\${lib#*@}\\kelvralib.dll"
  for wanted in "Library report on $dll" \
    "$(windows_text "$work/system.txt"), decimal separator \"$(said "$work/system.txt" separator)\""; do
    expect "$name: the report begins \"$wanted\"" "$(head -n2 "$dir/console.lf")" \
      grep -qxF -- "$wanted" <(head -n2 "$dir/console.lf")
  done
  IFS='|' read -ra wanted <<<"$phrases"
  for phrase in "${wanted[@]}"; do
    if [ "${phrase:0:1}" = "!" ]; then
      expect "$name: the report does not say \"${phrase:1}\"" "it does" \
        bash -c '! grep -qF -- "$1" "$2"' _ "${phrase:1}" "$dir/console.lf"
    else
      expect "$name: the report says \"$phrase\"" "$(tail -n1 "$dir/console.lf")" \
        grep -qF -- "$phrase" "$dir/console.lf"
    fi
  done
done
exit "$checks_status"
