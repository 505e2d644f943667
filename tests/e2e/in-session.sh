#!/usr/bin/env bash
# Runs a test's command in the session of the pool that ctest lent it: every
# @SESSION@ in the command becomes that session's state folder. ctest names
# the session in CTEST_RESOURCE_GROUP_0_WINE ("id:2,slots:1"); a run
# outside ctest gets session 1.
#
#   in-session.sh POOL COMMAND ARGS...
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 POOL COMMAND ARGS..." >&2; exit 2; }
pool=$1
shift
lent=${CTEST_RESOURCE_GROUP_0_WINE:-id:1,slots:1}
id=${lent#id:}
id=${id%%,*}
state=$pool/$id
echo "Wine session $id: $state"
args=()
for arg in "$@"; do args+=("${arg//@SESSION@/$state}"); done
exec "${args[@]}"
