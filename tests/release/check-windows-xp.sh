#!/usr/bin/env bash
# What Windows XP SP3's loader needs of each shipped file: a PE header it
# accepts (subsystem and OS version at most 5.01) and no import it lacks.
# An import is taken as present on XP when the mingw-w64 headers declare it
# for _WIN32_WINNT=0x0501: they hide every function of a later Windows behind
# a version test, so a C file that names each imported function compiles only
# if all of them are XP's. The gates have gaps: the few later functions
# found declared even for XP are refused by name below. The headers do not
# say which names XP's msvcrt.dll has, so its imports are held to the
# reviewed list in msvcrt-xp.txt beside this script.
#
#   check-windows-xp.sh OBJDUMP "CC [FLAGS]" FILE...
#
# CC is the build's C compiler with what it needs to compile for the target
# (clang: --target and --sysroot), as one argument.
set -uo pipefail
[ $# -ge 3 ] || { echo "usage: $0 OBJDUMP \"CC [FLAGS]\" FILE..." >&2; exit 2; }
objdump=$1
read -ra cc <<<"$2"
shift 2
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$here/../support/checks.sh"
# Declared by the headers for _WIN32_WINNT=0x0501, but newer than XP.
ungated="GetSystemTimePreciseAsFileTime SetThreadErrorMode GetThreadId RegGetValueW RegGetValueA"
at_most_xp() { [ "$1" -lt 5 ] || { [ "$1" -eq 5 ] && [ "$2" -le 1 ]; }; }

for file in "$@"; do
  name=$(basename "$file")
  dump=$("$objdump" -p "$file") || { fail "$name: objdump"; continue; }
  field() { awk -v key="$1" '$1 == key { print $2; exit }' <<<"$dump"; }

  subsystem="$(field MajorSubsystemVersion).$(field MinorSubsystemVersion)"
  expect "$name: subsystem version at most 5.01" "$subsystem" \
    at_most_xp "$(field MajorSubsystemVersion)" "$(field MinorSubsystemVersion)"
  os="$(field MajorOSystemVersion).$(field MinorOSystemVersion)"
  expect "$name: OS version at most 5.01" "$os" \
    at_most_xp "$(field MajorOSystemVersion)" "$(field MinorOSystemVersion)"

  imports=$(awk -f "$here/../pe-imports.awk" <<<"$dump")
  system=$(awk '$1 != "kelvralib.dll" && $1 != "msvcrt.dll" { print $2 }' <<<"$imports" | sort -u)
  expect "$name: its import table lists system functions" "none" [ -n "$system" ]
  named=$(grep -Fxf <(tr ' ' '\n' <<<"$ungated") <<<"$system" | tr '\n' ' ')
  expect "$name: none of the later functions the headers let through" "$named" [ -z "$named" ]
  {
    echo '#include <windows.h>'
    echo 'void imports(void) {'
    sed 's/.*/  (void)\&&;/' <<<"$system"
    echo '}'
  } >"$work/$name.c"
  if LC_ALL=C "${cc[@]}" -fsyntax-only -x c -D_WIN32_WINNT=0x0501 -DWINVER=0x0501 -Werror \
    "$work/$name.c" 2>"$work/$name.log"; then
    pass "$name: its $(wc -l <<<"$system") system imports are all in Windows XP's headers"
  else
    # GCC says "'NAME' undeclared", clang "undeclared identifier 'NAME'".
    late=$(grep -oE "'[A-Za-z0-9_]+' undeclared|undeclared identifier '[A-Za-z0-9_]+'" "$work/$name.log" |
      grep -oE "'[A-Za-z0-9_]+'" | tr -d "'" | tr '\n' ' ')
    fail "$name: imports that Windows XP lacks: ${late:-see below}"
    [ -n "$late" ] || cat "$work/$name.log"
  fi
  crt=$(awk '$1 == "msvcrt.dll" { print $2 }' <<<"$imports" | sort -u)
  unlisted=$(grep -vxF -f <(grep -v '^#' "$here/msvcrt-xp.txt") <<<"$crt" | tr '\n' ' ')
  expect "$name: its $(wc -l <<<"$crt") msvcrt.dll imports are all on the reviewed list" \
    "$unlisted" [ -z "$unlisted" ]
done
exit "$checks_status"
