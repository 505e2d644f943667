#!/usr/bin/env bash
# results.html of a kit run as a browser shows it: Debian's Chromium, headless,
# opens the page and takes a screenshot, and every picture that the page must
# show for a failed row is looked for in it, pixel for pixel. Also read from
# the page itself: every line of results.txt, a link to each run row's log,
# and nothing a browser would run or fetch.
#
#   check-results-page.sh WORK_DIR text|screen|drawing
#
# WORK_DIR is the unpacked kit after its run (run-kit.sh). With "text", only
# what the page says. Otherwise each failed row must show what the probe
# noted in its log: its drawing checks' expected, seen and difference
# pictures, side by side, the difference with as many red pixels as its
# check said differ. With "screen", each failed row shows the screen as it
# was when it failed; with "drawing", at least one failed drawing check.
set -uo pipefail
if [ $# -ne 2 ] || [[ ! $2 =~ ^(text|screen|drawing)$ ]]; then
  echo "usage: $0 WORK_DIR text|screen|drawing" >&2
  exit 2
fi
work=$(realpath "$1") shows=$2
here=$(dirname "$0")
# shellcheck source=SCRIPTDIR/../support/checks.sh
source "$here/../support/checks.sh"
page=$work/results.html
places() { "$here/picture-places.py" "$@"; }
# Three files that differ from each other.
# shellcheck disable=SC2317  # called through expect
distinct() {
  ! cmp -s "$1" "$2" && ! cmp -s "$2" "$3" && ! cmp -s "$1" "$3"
}
# Pictures of ROW, each in the page under its caption: expected, seen, difference.
# shellcheck disable=SC2317  # called through expect
captioned() {
  local row=$1
  grep -qF "expected<br><img src=\"runs/$row/$2\"" "$page" &&
    grep -qF "seen<br><img src=\"runs/$row/$3\"" "$page" &&
    grep -qF "difference (red: the pixels that differ)<br><img src=\"runs/$row/$4\"" "$page"
}
# Three places "X Y" (or "-"): on one line, left to right.
# shellcheck disable=SC2317  # called through expect
side_by_side() {
  local ex ey sx sy dx dy
  read -r ex ey <<<"$1"
  read -r sx sy <<<"$2"
  read -r dx dy <<<"$3"
  [ "$ex" != - ] && [ "$sx" != - ] && [ "$dx" != - ] && [ "$ey" = "$sy" ] && [ "$sy" = "$dy" ] &&
    [ "$ex" -lt "$sx" ] && [ "$sx" -lt "$dx" ]
}

[ -f "$page" ] || { fail "the kit writes results.html"; exit 1; }
sed '1s/^\xEF\xBB\xBF//' "$work/results.txt" | tr -d '\r' >"$work/results.lf"
# What a browser would run, or fetch from elsewhere.
active=$(grep -ioE '<(script|link|iframe|object|embed|style)|https?:|url\(|javascript:' "$page" | head -n1)
expect "results.html has no script and fetches nothing" "$active" [ -z "$active" ]

# Each line of results.txt, as the page writes text: escaped, the leading
# spaces kept as &nbsp;.
# The body: the title in the head holds the first line too.
sed '1,/<\/head>/d' "$page" >"$work/results-body.html"
missing=
while IFS= read -r line; do
  indent=${line%%[! ]*}
  html=$(printf '%s' "${line#"$indent"}" | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g')
  html=${indent// /\&nbsp;}$html
  grep -qF -- "$html" "$work/results-body.html" || missing=$line
done <"$work/results.lf"
expect "results.html holds every line of results.txt" "not there: $missing" [ -z "$missing" ]
mapfile -t ran < <(sed -nE 's/^row [0-9]+ of [0-9]+: (PASS|FAIL) ([a-z0-9_]+) .*/\2/p' "$work/results.lf")
mapfile -t failed < <(sed -nE 's/^row [0-9]+ of [0-9]+: FAIL ([a-z0-9_]+) .*/\1/p' "$work/results.lf")
unlinked=
for row in "${ran[@]}"; do
  if ! grep -qF "href=\"runs/$row/probe.log\"" "$page" || [ ! -f "$work/runs/$row/probe.log" ]; then
    unlinked+=" $row"
  fi
done
expect "results.html links each run row's log" "not linked:$unlinked" [ -z "$unlinked" ]
# Each row's verdict cell, the first a reader looks at: its word and its
# colour (green, red, grey) as the row's line in results.txt has it.
# shellcheck disable=SC2317  # called below
shade() {
  local r=$((16#${1:0:2})) g=$((16#${1:2:2})) b=$((16#${1:4:2}))
  if [ "$g" -gt "$r" ] && [ "$g" -gt "$b" ]; then
    echo PASS
  elif [ "$r" -gt "$g" ] && [ "$r" -gt "$b" ]; then
    echo FAIL
  elif [ "$r" -eq "$g" ] && [ "$g" -eq "$b" ]; then
    echo SKIP
  else
    echo "#$1"
  fi
}
miscoloured=
while read -r verdict row; do
  cells=$(grep -oE "<tr><td bgcolor=\"#[0-9A-Fa-f]{6}\"[^>]*><b>[A-Z]+</b></td><td><a name=\"$row\">" "$page")
  word=$(sed -nE 's/.*<b>([A-Z]+)<\/b>.*/\1/p' <<<"$cells")
  colour=$(sed -nE 's/.*bgcolor="#([0-9A-Fa-f]{6})".*/\1/p' <<<"$cells")
  if [ "$(wc -l <<<"$cells")" -ne 1 ] || [ "$word" != "$verdict" ] || [ -z "$colour" ] ||
    [ "$(shade "$colour")" != "$verdict" ]; then
    miscoloured+=" $row ($verdict in results.txt, ${word:-no word} on ${colour:+#}${colour:-no colour})"
  fi
done < <(sed -nE 's/^row [0-9]+ of [0-9]+: (PASS|FAIL|SKIP) ([a-z0-9_]+).*/\1 \2/p' "$work/results.lf")
expect "results.html: each row's verdict cell says its verdict in results.txt, green PASS, red FAIL, grey SKIP" \
  "wrong:$miscoloured" [ -z "$miscoloured" ]
[ "$shows" = text ] && exit "$checks_status"

# The screenshot: tall enough for every picture the page shows, one above
# the other, and the text.
height=$((600 + 20 * $(wc -l <"$work/results.lf")))
while read -r h; do
  height=$((height + h + 120))
done < <(grep -oE '<img [^>]* height="[0-9]+"' "$page" | sed -E 's/.* height="([0-9]+)"/\1/')
profile=$(mktemp -d)
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
shot=$work/results-page.png
rm -f "$shot"
timeout 60 chromium --headless --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync "${sandbox[@]}" \
  --user-data-dir="$profile" --force-device-scale-factor=1 --force-color-profile=srgb \
  --hide-scrollbars --window-size=1400,"$height" --screenshot="$shot" "file://$page" \
  >"$work/chromium.log" 2>&1
rm -rf "$profile"
[ -s "$shot" ] || { fail "Chromium takes a screenshot of results.html" "see $work/chromium.log"; exit 1; }
pass "Chromium takes a screenshot of results.html ($shot, 1400x$height)"

expect "a row failed, whose pictures to look for" "none" [ ${#failed[@]} -gt 0 ]
# What each failed row must show, in the page's order: each set of pictures
# the probe noted after its check's FAIL line, then the screen.
sets=() pictures=()
for row in "${failed[@]}"; do
  dir=$work/runs/$row
  while IFS=$'\t' read -r check expected seen difference; do
    sets+=("$row"$'\t'"${#pictures[@]}"$'\t'"$check")
    pictures+=("$dir/$expected" "$dir/$seen" "$dir/$difference")
  done < <(awk -v note="note $row: pictures " '
    /^FAIL / { check = $0 }
    index($0, note) == 1 { split(substr($0, length(note) + 1), f, " "); print check "\t" f[1] "\t" f[2] "\t" f[3] }
  ' "$dir/probe.log")
  [ "$shows" = screen ] && pictures+=("$dir/screen.bmp")
done
mapfile -t at < <(places "$shot" "${pictures[@]}")
for i in "${!pictures[@]}"; do at[i]=${at[i]:--}; done
for set in "${sets[@]}"; do
  IFS=$'\t' read -r row i check <<<"$set"
  names="${pictures[i]##*/}, ${pictures[i + 1]##*/}, ${pictures[i + 2]##*/}"
  expect "$row: the expected, the seen and the difference picture show side by side ($names)" \
    "at ${at[i]}, ${at[i + 1]}, ${at[i + 2]}" side_by_side "${at[i]}" "${at[i + 1]}" "${at[i + 2]}"
  expect "$row: each under its caption, expected, seen and difference" "see $page" \
    captioned "$row" "${pictures[i]##*/}" "${pictures[i + 1]##*/}" "${pictures[i + 2]##*/}"
  expect "$row: they are three pictures, not one twice" "$names" \
    distinct "${pictures[i]}" "${pictures[i + 1]}" "${pictures[i + 2]}"
  red=$(places --red "${pictures[i + 2]}")
  differ=$(sed -nE 's/.*\[seen: ([0-9]+) of [0-9]+ px differ.*/\1/p' <<<"$check")
  if [ -n "$differ" ]; then
    expect "$row: the difference marks in red the $differ px its check says differ" "$red red" [ "$red" -eq "$differ" ]
  else
    expect "$row: the difference marks some pixels in red" "$red red" [ "$red" -gt 0 ]
  fi
done
if [ "$shows" = screen ]; then
  for i in "${!pictures[@]}"; do
    [[ ${pictures[i]} == */screen.bmp ]] || continue
    row=${pictures[i]%/screen.bmp}
    expect "${row##*/}: results.html shows the screen as it was when the row failed" "at ${at[i]}" \
      [ "${at[i]}" != - ]
  done
else
  expect "results.html shows the pictures of failed drawing checks" "none noted" [ ${#sets[@]} -gt 0 ]
fi
exit "$checks_status"
