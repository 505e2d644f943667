#!/usr/bin/env bash
# Runs soak-test.sh with Wine's relay trace held to the functions named, in
# a session of the test's own: RelayInclude is the prefix's, for every
# program in it.
#
#   relay-test.sh FUNCTIONS OVERRIDES STATE_DIR RUN_DIR EXE DLL DRIVER SECONDS COMMAND ARGS...
#
# FUNCTIONS: DLL.NAME separated by commas, as user32.BeginPaint,gdi32.BitBlt.
# OVERRIDES: more WINEDLLOVERRIDES for the driver and the programs it starts, or -.
set -euo pipefail
[ $# -ge 9 ] || { echo "usage: $0 FUNCTIONS OVERRIDES STATE_DIR RUN_DIR EXE DLL DRIVER SECONDS COMMAND ARGS..." >&2; exit 2; }
functions=$1 overrides=$2 state=$3
shift 2
# shellcheck source=SCRIPTDIR/../tests/support/fresh-run.sh
source "$(dirname "$0")/../tests/support/fresh-run.sh"
enter_session "$state"
timeout 60 wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ \
  /d "${functions//,/;}" /f >/dev/null
[ "$overrides" = - ] || export SOAK_DLL_OVERRIDES=$overrides
exec "$(dirname "$0")/soak-test.sh" "$@"
