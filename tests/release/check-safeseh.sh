#!/usr/bin/env bash
# The guard's exception handler must be one Windows calls. An exe with a
# SafeSEH table (a load configuration directory whose SEHandlerTable lists
# handlers) has every handler not in it refused, so a fault in the library
# would end the program, under Windows and never under Wine, which ignores
# the table. Today's runtime defines no _load_config_used, so there is no
# table; a toolchain or runtime that brings one must list the guard's
# handler (found by name in the link map). And the exe must not say that it
# has no handlers at all (IMAGE_DLLCHARACTERISTICS_NO_SEH).
#
#   check-safeseh.sh EXE MAP
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 EXE MAP" >&2; exit 2; }
exe=$1 map=$2
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$(dirname "$0")/../support/checks.sh"

# The handler's place in the map, as GNU ld (0x00407f80 GuardHandler, its
# address) or lld (0000b0f0 00000000 0 _GuardHandler, its RVA) writes it.
handler=$(grep -E '(^|[[:space:]])_?GuardHandler([[:space:]]|$)' "$map" |
  grep -oE '(^|[[:space:]])(0x)?[0-9A-Fa-f]{8}([[:space:]]|$)' | head -n1 | tr -d '[:space:]' || true)
expect "the link map names the guard's handler, GuardHandler" "not in $map" [ -n "$handler" ]
[ -n "$handler" ] || exit "$checks_status"

# no_seh table count listed: what the PE headers and the load configuration say.
read -r no_seh table count listed < <(python3 - "$exe" "$handler" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
pe = struct.unpack_from('<I', data, 0x3C)[0]
opt = pe + 24
image_base = struct.unpack_from('<I', data, opt + 28)[0]
dll_characteristics = struct.unpack_from('<H', data, opt + 70)[0]
sections = struct.unpack_from('<H', data, pe + 6)[0]
first = opt + struct.unpack_from('<H', data, pe + 20)[0]
def offset(rva):  # in the file, of an RVA
    for i in range(sections):
        size, va, raw_size, raw = struct.unpack_from('<IIII', data, first + 40 * i + 8)
        if va <= rva < va + max(size, raw_size):
            return raw + rva - va
    raise SystemExit('RVA %x is in no section' % rva)
config_rva, config_size = struct.unpack_from('<II', data, opt + 96 + 8 * 10)
table = count = 0
listed = []
if config_rva and config_size:
    at = offset(config_rva)
    declared = struct.unpack_from('<I', data, at)[0]  # the structure's own size
    if declared >= 0x48:
        table, count = struct.unpack_from('<II', data, at + 0x40)
    if table and count:
        start = offset(table - image_base)
        listed = list(struct.unpack_from('<%dI' % count, data, start))
handler = int(sys.argv[2], 16)
if handler >= image_base:  # GNU ld's map gives addresses, lld's the RVA
    handler -= image_base
print(1 if dll_characteristics & 0x0400 else 0, '%x' % table, count,
      1 if handler in listed else 0)
PY
)
expect "the exe does not declare that it has no exception handlers (NO_SEH)" \
  "DllCharacteristics has 0x0400" [ "$no_seh" -eq 0 ]
if [ "$table" = 0 ] || [ "$count" -eq 0 ]; then
  pass "the exe has no SafeSEH table: Windows calls any handler on the stack"
else
  expect "the guard's handler is one of the $count in the exe's SafeSEH table" \
    "GuardHandler at $handler is not listed" [ "$listed" -eq 1 ]
fi
exit "$checks_status"
