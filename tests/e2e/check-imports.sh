#!/usr/bin/env bash
# The loader's view of the program. Wine binds a missing export to a stub
# instead of refusing to start, so the import table is where a wrong or
# missing sensor import shows.
#
#   check-imports.sh OBJDUMP THERMOMETER_EXE
set -uo pipefail
objdump=$1 exe=$2
dump=$("$objdump" -p "$exe") || exit 1
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$(dirname "$0")/../support/checks.sh"

format=$(sed -n 's/.*file format //p' <<<"$dump" | head -1)
expect "a 32-bit x86 PE image" "$format" [ "$format" = pei-i386 ]

subsystem=$(grep -m1 '^Subsystem' <<<"$dump")
expect "the GUI subsystem" "$subsystem" grep -q '(Windows GUI)' <<<"$subsystem"

# Import names per DLL, as "dll name" lines.
imports=$(awk -f "$(dirname "$0")/../pe-imports.awk" <<<"$dump")
dlls=$(awk '{ print $1 }' <<<"$imports" | sort -u | tr '\n' ' ')

sensor=$(awk '$1 == "kelvralib.dll" { print $2 }' <<<"$imports" | sort | tr '\n' ' ')
expect "kelvralib.dll imports exactly get_temp, load_kelvra, unload_kelvra" "$sensor" \
  [ "$sensor" = "get_temp load_kelvra unload_kelvra " ]

runtime=$(grep -Eio 'libstdc\+\+[^ ]*|libgcc[^ ]*|libwinpthread[^ ]*' <<<"$dlls")
expect "no libstdc++, libgcc or libwinpthread DLL among: $dlls" "$runtime" [ -z "$runtime" ]

exit "$checks_status"
