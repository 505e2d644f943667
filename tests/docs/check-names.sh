#!/usr/bin/env bash
# Fails when the design document names, in backticks, a path or an
# identifier that the tree no longer has, so that the map cannot quietly go
# stale.
#
#   check-names.sh ROOT DOC
#
# Outside fenced blocks, each code span without spaces is checked (spans
# with spaces are commands or prose):
# - a path (with a slash, or a source file's extension) must exist under
#   ROOT; a bare file name must be the name of a tracked file;
# - A::B or A->B: A must occur in a tracked source, and B in one that has A;
# - anything else (a name, an option, a setting) must occur in a tracked source.
set -uo pipefail
root=$1
doc=$2
cd "$root" || exit 2
. tests/support/checks.sh

tracked_lines=$(git ls-files)
mapfile -t sources < <(git ls-files -- '*.h' '*.cpp' '*.sh' '*.cmake' '*CMakeLists.txt' \
  '*.def' '*.rc' '*.manifest' '*.txt' 'tools/*' 'bench/run' 'bench/guard-cost' '.ci/*' |
  grep -vxF "$doc")
[ ${#sources[@]} -gt 0 ] || { echo "no tracked sources under $root" >&2; exit 2; }

spans=$(awk '/^```/ { fenced = !fenced; next } !fenced' "$doc" |
  grep -o '`[^`]*`' | tr -d '`' | sort -u)

occurs() {  # TEXT [FILES...]: some file has TEXT
  local text=$1
  shift
  grep -qF -- "$text" "$@" 2>/dev/null
}

check_path() {
  local path=${1%/}
  if [ -e "$path" ]; then return 0; fi
  [[ $path == */* ]] && return 1
  # Not through a pipe: with pipefail, grep -q leaving early fails printf.
  grep -q -- "\(^\|/\)${path//./\\.}$" <<<"$tracked_lines"
}

while IFS= read -r span; do
  [ -n "$span" ] || continue
  case $span in *' '*) continue ;; esac
  name=${span%%(*}  # a call's arguments are not part of the name
  if [[ $name == */* || $name =~ \.(h|cpp|sh|cmake|md|txt|def|rc|manifest)$ ]]; then
    if check_path "$name"; then pass "path $span"; else fail "path $span" "no such file"; fi
  elif [[ $name =~ ^([A-Za-z_][A-Za-z0-9_]*)(::|->)(.*[^A-Za-z0-9_])?([A-Za-z_~][A-Za-z0-9_]*)$ ]]; then
    first=${BASH_REMATCH[1]}
    last=${BASH_REMATCH[4]}
    mapfile -t holders < <(grep -lwF -- "$first" "${sources[@]}")
    if [ ${#holders[@]} -eq 0 ]; then
      fail "name $span" "'$first' occurs in no source"
    elif ! grep -qwF -- "$last" "${holders[@]}"; then
      fail "name $span" "'$last' occurs in no source that has '$first'"
    else
      pass "name $span"
    fi
  elif occurs "$name" "${sources[@]}"; then
    pass "name $span"
  else
    fail "name $span" "occurs in no source"
  fi
done <<<"$spans"
exit "$checks_status"
