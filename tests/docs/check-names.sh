#!/usr/bin/env bash
# Fails when the design document names, in backticks, a path or an
# identifier that the tree no longer has, so that the map cannot quietly go
# stale.
#
#   check-names.sh ROOT DOC
#
# It also fails when two files of tests/ or bench/ define a helper of one
# name (below).
#
# Outside fenced blocks, each code span without spaces is checked (spans
# with spaces are commands or prose):
# - a path (with a slash, or a source file's extension) must exist under
#   ROOT; a bare file name must be the name of a tracked file; a path under
#   build/ must have its folder there named by a tracked source;
# - A::B or A->B: A must occur in a tracked source, and B in one that has A;
# - anything else (a name, an option, a setting) must occur in a tracked
#   source as a whole word.
# A README.txt is a document, not a source: a name that only a document
# still has is as stale as one that none has.
set -uo pipefail
root=$1
doc=$2
cd "$root" || exit 2
. tests/support/checks.sh

tracked_lines=$(git ls-files)
mapfile -t sources < <(git ls-files -- '*.h' '*.cpp' '*.sh' '*.cmake' '*CMakeLists.txt' \
  '*.def' '*.rc' '*.manifest' '*.txt' 'tools/*' 'bench/run' 'bench/guard-cost' '.ci/*' |
  grep -vxF "$doc" | grep -vE '(^|/)README\.txt$')
[ ${#sources[@]} -gt 0 ] || { echo "no tracked sources under $root" >&2; exit 2; }

spans=$(awk '/^```/ { fenced = !fenced; next } !fenced' "$doc" |
  grep -o '`[^`]*`' | tr -d '`' | sort -u)

occurs() {  # TEXT [FILES...]: some file has TEXT, as a whole word (Box is not BoxText)
  local text=$1
  shift
  grep -qwF -- "$text" "$@" 2>/dev/null
}

check_path() {
  local path=${1%/}
  # build/ is what the trees make, not what the clone holds: a path there
  # passes when a tracked source names its folder (build/wine-templates),
  # whatever another run left there or not.
  if [[ $path == build || $path == build/* ]]; then
    local made=${path#build}
    made=${made#/}
    made=${made%%/*}
    [ -z "$made" ] || occurs "$made" "${sources[@]}"
    return
  fi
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

# A helper of the test programs (a function or a k-constant at file scope in
# tests/ or bench/) has one home: the same name defined in two files is two
# meanings, or one written twice, and fails. Entry points and window
# procedures are named for their role. The programs that stand in for the
# product (the bench's floor and bare window, the kit's broken window) are
# whole on purpose and share nothing.
standalone='^(bench/floor\.cpp|bench/bare_window\.cpp|tests/kit/fixtures/.*)$'
mapfile -t test_sources < <(git ls-files -- 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' |
  grep -vE "$standalone")
defined=$(awk '
  function start(s,   t, n, w) {
    if (s ~ /CALLBACK|WINAPI/) return
    t = s; sub(/\(.*/, "", t); n = split(t, w, /[ *&]/)
    if (w[n] !~ /::/ && w[n] !~ /^(w?main|wWinMain|DllMain|operator.*)$/) print w[n] "\t" FILENAME
  }
  FNR == 1 { insig = 0 }
  insig { sig = sig " " $0; if ($0 ~ /\{$/) { insig = 0; start(sig) } else if ($0 ~ /;$/) insig = 0; next }
  /^(static )?(inline )?constexpr [^(]*[ *]k[A-Za-z0-9_]+(\[\])? *=/ {
    t = $0; sub(/ *=.*/, "", t); n = split(t, w, /[ *]/); sub(/\[\]$/, "", w[n])
    print w[n] "\t" FILENAME; next }
  /^(if|for|while|switch|return|namespace|class|struct|using|typedef|#)/ { next }
  /^[A-Za-z_][A-Za-z0-9_:<>,* &]* [*&]?[A-Za-z_][A-Za-z0-9_]*\(/ {
    if ($0 ~ /\{$/) start($0); else if ($0 !~ /;$/) { insig = 1; sig = $0 } }
' "${test_sources[@]}" | sort -u)
twice=$(cut -f1 <<<"$defined" | uniq -d)
while IFS= read -r name; do
  [ -n "$name" ] || continue
  files=$(awk -F'\t' -v n="$name" '$1 == n { printf "%s ", $2 }' <<<"$defined")
  fail "helper $name has one home" "defined in $files"
done <<<"$twice"
[ -n "$twice" ] || pass "each helper of the test programs has one home (${#test_sources[@]} files)"
exit "$checks_status"
