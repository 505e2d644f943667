#!/usr/bin/env bash
# A private display and Wine prefix for one test run, so runs never touch the
# user's desktop or ~/.wine, and nothing is left behind on the machine.
#
#   wine-session.sh start STATE_DIR [wow64|win32] [w10frame] [ppiN] [twomonitors]
#                     [comma] [ROOT]
#                                     Xvfb + a fresh prefix; writes STATE_DIR/env
#   wine-session.sh stop STATE_DIR    ends our wineserver and our Xvfb, and
#                                     removes the prefix (a GB or more)
#   wine-session.sh prefix STATE_DIR [wow64|win32]
#                                     the same prefix, made once and kept, on
#                                     the display the caller has (tools/run);
#                                     writes STATE_DIR/env
#
# The prefix is wow64 by default: 64-bit Wine running the 32-bit programs, as
# 64-bit Windows does; win32 makes a 32-bit-only one. Start checks that the
# prefix is what was asked and fails if not. With w10frame, windows get
# Windows 10's frame (its title bar, border and padded border, set as its
# WindowMetrics are) in place of Wine's classic one. With ppiN (ppi144), the
# user's density is N pixels per inch before any program starts (LogPixels,
# as a sign-in at that scale gives), on a screen as large in inches as the
# others' (800 x 600 at 96 ppi: 1200 x 900 at 144). With twomonitors, the
# programs run on the display itself, not in a virtual desktop: a nested X
# server (Xephyr on the Xvfb) with two monitors side by side, 800 x 600 and
# 640 x 480, seen through Xinerama (RANDR off, so Wine takes its monitors
# from there), and the work area a taskbar at the top leaves (_NET_WORKAREA
# 40 px down the first monitor); Wine draws the frames itself, as there is
# no window manager (X11 Driver: Managed and Decorated "N"). With comma, the user
# writes decimals as most of Europe does: sDecimal "," and sThousand "." in
# the user's regional settings before any program starts, while the
# system's default locale keeps "." (the user's locale is en-GB, from
# LC_MESSAGES, the system's en-US: Wine applies a user's settings to the
# system's locale too when the two are one). With ROOT (tools/wine10
# makes one), the session's Wine is the one installed there: its wine,
# wineboot, wineserver and winepath run inside ROOT through links in
# STATE_DIR/bin, which the env puts first in PATH; the display stays this
# machine's Xvfb.
#
# After start, `source STATE_DIR/env` and `wine prog.exe` runs inside the
# session's one virtual desktop. Every wait is bounded.
set -euo pipefail

usage() {
  echo "usage: $0 start|prefix STATE_DIR [wow64|win32] [w10frame] [ppiN] [twomonitors] [comma] [ROOT] | stop STATE_DIR" >&2
  exit 2
}
[ $# -ge 2 ] && [ $# -le 8 ] || usage
action=$1
state=$(realpath -m "$2")
arch=${3:-wow64}
frame=classic
ppi=96
desk=virtual
separator=.
root=''
for more in "${@:4}"; do
  if [ "$more" = w10frame ]; then
    frame=w10frame
  elif [ "$more" = twomonitors ]; then
    desk=twomonitors
  elif [ "$more" = comma ]; then
    separator=,
  elif [[ $more =~ ^ppi([0-9]+)$ ]]; then
    ppi=${BASH_REMATCH[1]}
  else
    root=$(realpath "$more")
  fi
done
# A size at 96 ppi as the session's density has it, in pixels: WxH.
scaled() {
  echo "$(($1 * ppi / 96))x$(($2 * ppi / 96))"
}
case $arch in
  wow64) winearch=win64 ;;
  win32) winearch=win32 ;;
  *) usage ;;
esac
prefix=$state/prefix
links=$state/bin
wine10=$(realpath "$(dirname "$0")/../../tools/wine10")
templates=$(realpath -m "$(dirname "$0")/../../build/wine-templates")
# The Wine of this session: the host's, or that of the root its links name.
[ -d "$links" ] && PATH=$links:$PATH

# True if PID is alive and is the X server SERVER (Xvfb, Xephyr) we started
# (PIDs get reused).
is_our_server() {
  local pid=$1 server=$2
  [ -n "$pid" ] && [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q "^$server "
}

# Ends the server whose PID NAME.pid holds: NAME is xvfb or xephyr.
stop_server() {
  local name=$1 server pid
  server=Xvfb
  [ "$name" = xvfb ] || server=Xephyr
  pid=$(cat "$state/$name.pid" 2>/dev/null || true)
  if is_our_server "$pid" "$server"; then
    kill "$pid"
    for _ in $(seq 50); do
      is_our_server "$pid" "$server" || break
      sleep 0.1
    done
    if is_our_server "$pid" "$server"; then kill -9 "$pid"; fi
  fi
  rm -f "$state/$name.pid"
}

stop_xvfb() {
  stop_server xephyr
  stop_server xvfb
}

stop_wine() {
  if [ -f "$prefix/system.reg" ]; then
    WINEPREFIX=$prefix timeout 20 wineserver -k 2>/dev/null || true
    WINEPREFIX=$prefix timeout 20 wineserver -w 2>/dev/null || true
  fi
}

# Prints the display whose number the server NAME (xvfb, xephyr) writes to
# FILE once it listens (-displayfd picks a free one), waiting 10 s at most.
display_of() {
  local name=$1 file=$2
  for _ in $(seq 100); do
    [ -s "$file" ] && break
    sleep 0.1
  done
  if [ ! -s "$file" ]; then
    echo "The $name server did not start; see $state/$name.log" >&2
    return 1
  fi
  echo ":$(tr -d '[:space:]' <"$file")"
}

start_xvfb() {
  rm -f "$state/display"
  Xvfb -displayfd 3 -screen 0 "$(scaled 1024 768)x24" -nolisten tcp 3>"$state/display" \
    >"$state/xvfb.log" 2>&1 &
  echo $! >"$state/xvfb.pid"
  local display
  display=$(display_of xvfb "$state/display") || return 1
  if [ "$desk" = twomonitors ]; then
    start_two_monitors "$display" || return 1
  else
    echo "$display"
  fi
}

# Two monitors inside the Xvfb on DISPLAY, and a taskbar's work area on the
# first; prints the nested display. -noreset keeps the root's property when
# its last client goes.
start_two_monitors() {
  rm -f "$state/desk-display"
  DISPLAY=$1 Xephyr -displayfd 3 -screen 800x600 -screen 640x480 +xinerama -extension RANDR \
    -noreset -nolisten tcp 3>"$state/desk-display" >"$state/xephyr.log" 2>&1 &
  echo $! >"$state/xephyr.pid"
  local display
  display=$(display_of xephyr "$state/desk-display") || return 1
  # As a taskbar 40 px high at the top sets it, over both monitors' width.
  DISPLAY=$display timeout 10 xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA '0, 40, 1440, 560' ||
    return 1
  echo "$display"
}

# Settings the tests rely on: one default virtual desktop (Wine draws the
# captions, and every process of the prefix shares it), or on two monitors
# the display itself with Wine drawing the captions; no crash dialog.
write_settings() {
  cat >"$state/settings.reg" <<EOF
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
EOF
  if [ "$desk" = twomonitors ]; then
    cat >>"$state/settings.reg" <<'EOF'

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="N"
EOF
  else
    cat >>"$state/settings.reg" <<EOF

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="$(scaled 800 600)"
EOF
  fi
  if [ "$ppi" != 96 ]; then
    printf '\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n' "$ppi" \
      >>"$state/settings.reg"
  fi
  if [ "$separator" = , ]; then
    printf '\n[HKEY_CURRENT_USER\\Control Panel\\International]\n"sDecimal"=","\n"sThousand"="."\n' \
      >>"$state/settings.reg"
  fi
  [ "$frame" = w10frame ] || return 0
  # Windows 10's defaults at 96 ppi, in twips (-15 a pixel): a 22 px caption
  # (23 with its edge), a 1 px sizing border and a 4 px padded border.
  cat >>"$state/settings.reg" <<'EOF'

[HKEY_CURRENT_USER\Control Panel\Desktop\WindowMetrics]
"BorderWidth"="-15"
"CaptionHeight"="-330"
"CaptionWidth"="-330"
"PaddedBorderWidth"="-60"
"SmCaptionHeight"="-330"
"SmCaptionWidth"="-330"
"MenuHeight"="-285"
"MenuWidth"="-285"
"ScrollHeight"="-255"
"ScrollWidth"="-255"
EOF
}

# A prefix as wineboot makes it, in DIR, with the fonts the tests need.
boot_prefix() {
  local dir=$1
  rm -rf "$dir"
  mkdir -p "$dir"
  WINEPREFIX=$dir timeout 180 wineboot -i >"$state/wineboot.log" 2>&1 || return 1
  WINEPREFIX=$dir timeout 60 wineserver -w || return 1
  [ -z "$root" ] || WINEPREFIX=$dir "$wine10" leave
  # Wine only finds these once they are in the prefix: Marlett draws the
  # caption buttons, MS Sans Serif is the program's font.
  local fonts=$root/usr/share/wine/fonts
  cp "$fonts/marlett.ttf" "$fonts/ms_sans_serif.ttf" "$dir/drive_c/windows/Fonts/"
}

# Every session's prefix is a copy of one booted once for its Wine, arch and
# desk and kept in build/wine-templates, its programs and libraries (1.3 GB)
# hard links to that one's: the suite's fifty sessions side by side would
# otherwise fill the disk, and each spend its start in wineboot. Wine never
# writes to those files; the rest (the registry, the .ini files) is copied.
# The first session to need a template boots it, the others wait for it.
# The files of TEMPLATE that Wine never writes, each a link to the same
# bytes elsewhere: in the other templates of its Wine (KEY: its Wine's part
# of their names), and in the Wine 10 root, whose files are ours; never the
# host's Wine, which is the system's. A WOW64 template holds the 32-bit one's
# DLLs, and each desk's the others'.
link_alike() {
  local template=$1 wine_key=$2 dirs=() extensions='dll|exe|drv|sys|ocx|cpl|acm|ax|tlb|ds|vxd|com|ttf|ttc|fon|nls|mui'
  local dir
  for dir in "$templates"/*-"$wine_key"; do
    [ -d "$dir" ] && dirs+=("$dir")
  done
  if [ -n "$root" ]; then
    for dir in "$root"/usr/lib/*/wine "$root"/usr/share/wine; do
      [ -d "$dir" ] && dirs+=("$dir")
    done
  fi
  # One linker at a time: two templates of one Wine can be booted at once.
  (
    flock -w 300 8 || exit 0
    hardlink --quiet --content --include "\.(${extensions^^}|$extensions)\$" "${dirs[@]}"
  ) 8>"$templates/.link.lock" || true
}

copy_template() {
  local key template lock
  key=$(printf '%s-%s-%s' "$arch" "$desk" "$(timeout 60 wine --version)" | tr -c 'A-Za-z0-9.-' _)
  template=$templates/$key
  lock=$templates/$key.lock
  mkdir -p "$templates"
  (
    flock -w 300 9 || { echo "No template prefix: $lock stayed locked" >&2; exit 1; }
    [ -d "$template" ] && exit 0
    echo "Booting the template prefix $template"
    # A template cut short by an interrupt goes with it.
    trap 'rm -rf "$template.new"; [ -z "$root" ] || WINEPREFIX=$template.new "$wine10" leave' EXIT
    trap 'exit 130' INT TERM
    boot_prefix "$template.new" || exit 1
    mv "$template.new" "$template"
    trap - EXIT
    link_alike "$template" "${key#*-*-}"
  ) 9>"$lock" || return 1
  rm -rf "$prefix"
  # (Links need one file system; on another the copy is whole.) Not while
  # link_alike swaps the template's files for links.
  (
    flock -s -w 300 8 || exit 1
    cp -al "$template" "$prefix" 2>/dev/null || { rm -rf "$prefix"; cp -a "$template" "$prefix"; }
  ) 8>"$templates/.link.lock" || return 1
  (cd "$prefix" && find . -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' \
    -o -iname '*.sys' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.ax' \
    -o -iname '*.tlb' -o -iname '*.ds' -o -iname '*.vxd' -o -iname '*.com' -o -iname '*.ttf' \
    -o -iname '*.ttc' -o -iname '*.fon' -o -iname '*.nls' -o -iname '*.mui' \) \
    -exec sh -c 'for f; do cp -p "$f" "$f.copy" && mv -f "$f.copy" "$f"; done' _ {} +)
}

make_prefix() {
  echo "Making a $arch Wine prefix in $prefix"
  copy_template || return 1
  write_settings
  timeout 60 wine regedit /S "$(winepath -w "$state/settings.reg")" || return 1
  timeout 60 wineserver -w || return 1
}

# The prefix must be what its name says, or the tests prove the wrong Windows:
# the arch Wine recorded, the 32-bit system folder a 64-bit Windows has, and
# what a 32-bit program is told (PROCESSOR_ARCHITEW6432 is set only under WOW64).
check_prefix() {
  local recorded seen
  recorded=$(sed -n 's/^#arch=//p' "$prefix/system.reg" | head -n1)
  seen=$(timeout 60 wine cmd /c 'echo %PROCESSOR_ARCHITECTURE% %PROCESSOR_ARCHITEW6432%' |
    tr -d '\r') || return 1
  echo "Prefix: #arch=$recorded; a 32-bit program sees: $seen"
  local fail=0
  if [ "$recorded" != "$winearch" ]; then
    echo "FAIL the prefix records #arch=$recorded, not $winearch" >&2
    fail=1
  fi
  if [ "$arch" = wow64 ]; then
    [ -d "$prefix/drive_c/windows/syswow64" ] || { echo "FAIL no syswow64 in a WOW64 prefix" >&2; fail=1; }
    [ "$seen" = "x86 AMD64" ] || { echo "FAIL a 32-bit program is not under WOW64 (wanted x86 AMD64)" >&2; fail=1; }
  else
    [ ! -e "$prefix/drive_c/windows/syswow64" ] || { echo "FAIL syswow64 in a 32-bit-only prefix" >&2; fail=1; }
    [ "$seen" = "x86 %PROCESSOR_ARCHITEW6432%" ] ||
      { echo "FAIL a 32-bit program is under WOW64 (wanted x86 and no PROCESSOR_ARCHITEW6432)" >&2; fail=1; }
  fi
  # The Wine that runs is the one installed where the session was asked for
  # (this machine, or ROOT): links gone astray would prove the other one.
  local installed
  installed=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Version}' wine 2>/dev/null) ||
    installed=none
  session_wine=$(timeout 60 wine --version) || return 1
  if [[ $session_wine != *"(Debian $installed)" ]]; then
    echo "FAIL the session runs $session_wine, not the wine $installed installed in ${root:-/}" >&2
    fail=1
  fi
  return "$fail"
}

# The links that run this session's Wine programs inside ROOT, first in PATH.
link_root() {
  rm -rf "$links" "$state/root"
  PATH=${PATH#"$links:"}
  [ -n "$root" ] || return 0
  [ -x "$root/usr/bin/wine" ] || { echo "No Wine in $root (tools/wine10 make)" >&2; return 1; }
  mkdir -p "$links"
  echo "$root" >"$state/root"
  local program
  for program in wine wineboot wineserver winepath; do
    printf '#!/bin/sh\nexec %q enter %q %s "$@"\n' "$wine10" "$root" "$program" >"$links/$program"
    chmod +x "$links/$program"
  done
  PATH=$links:$PATH
}

# A user's locale apart from the system's: Wine takes the user's from
# LC_MESSAGES, which glibc must know (compiled into the state folder, as the
# machine may have no locale but C), and the system's from LC_CTYPE. Every
# Wine program of the session must run with it, or Wine, seeing the user's
# locale changed, puts the user's regional settings back to its defaults.
user_locale() {
  [ "$separator" = , ] || return 0
  rm -rf "$state/locale"
  mkdir -p "$state/locale"
  localedef -i en_GB -f UTF-8 "$state/locale/en_GB.UTF-8" >"$state/localedef.log" 2>&1 ||
    { echo "localedef could not make en_GB.UTF-8; see $state/localedef.log" >&2; return 1; }
  unset LC_ALL
  export LOCPATH=$state/locale LC_MESSAGES=en_GB.UTF-8 2>/dev/null
}

# Wine names files in the locale's character set: under C or POSIX, a
# folder with a name in Unicode cannot be made. Such a caller's sessions
# take C.UTF-8 (a caller's LC_ALL, as the UTF-8 code page's row sets, still
# comes first).
utf8_names() {
  [ "$(locale charmap 2>/dev/null)" = UTF-8 ] && return 0
  [ -z "${LC_ALL:-}" ] || return 0
  export LC_CTYPE=C.UTF-8
}

start() {
  mkdir -p "$state"
  utf8_names
  # A run that was killed may have left its session behind.
  stop_wine
  stop_xvfb
  link_root || return 1
  user_locale || return 1
  local display
  display=$(start_xvfb) || { stop_xvfb; return 1; }
  export DISPLAY=$display WINEPREFIX=$prefix WINEARCH=$winearch WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  if ! make_prefix; then
    echo "Could not make the Wine prefix; see $state/wineboot.log" >&2
    stop
    return 1
  fi
  if ! check_prefix; then
    echo "The session in $state is not the $arch Windows${root:+ of $root} asked for" >&2
    stop
    return 1
  fi
  write_env
  echo "Wine session ready ($arch, $frame, $ppi ppi, $desk desktop, $session_wine${root:+ in $root}): DISPLAY=$display WINEPREFIX=$prefix"
}

write_env() {
  {
    printf 'export DISPLAY=%q\n' "$DISPLAY"
    printf 'export WINEPREFIX=%q\n' "$WINEPREFIX"
    printf 'export WINEARCH=%q\n' "$WINEARCH"
    printf 'export WINEDEBUG=%q\n' "$WINEDEBUG"
    printf 'export WINEDLLOVERRIDES=%q\n' "$WINEDLLOVERRIDES"
    printf 'export SESSION_WINE=%q\n' "$session_wine"
    printf 'export SESSION_PPI=%q\n' "$ppi"
    printf 'export SESSION_DESK=%q\n' "$desk"
    printf 'export SESSION_SEPARATOR=%q\n' "$separator"
    [ -z "${LC_CTYPE:-}" ] || printf 'export LC_CTYPE=%q\n' "$LC_CTYPE"
    # (bash, not knowing LOCPATH, would warn that it has no such locale)
    if [ -n "${LOCPATH:-}" ]; then
      printf 'unset LC_ALL\nexport LOCPATH=%q\nexport LC_MESSAGES=%q 2>/dev/null\n' "$LOCPATH" "$LC_MESSAGES"
    fi
    # shellcheck disable=SC2016 # PATH as it is where the env is read
    [ -z "$root" ] || printf 'export PATH=%q:"$PATH"\n' "$links"
  } >"$state/env"
}

# A developer's prefix: as the tests' (its settings, fonts and arch), kept
# between runs, on the display they have.
prefix_only() {
  [ -n "${DISPLAY:-}" ] || { echo "prefix: no DISPLAY" >&2; return 1; }
  mkdir -p "$state"
  link_root || return 1
  export WINEPREFIX=$prefix WINEARCH=$winearch WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$prefix/system.reg" ]; then
    make_prefix || { echo "Could not make the Wine prefix; see $state/wineboot.log" >&2; return 1; }
  fi
  check_prefix || { echo "The prefix in $prefix is not the $arch Windows asked for" >&2; return 1; }
  write_env
}

stop() {
  stop_wine
  [ ! -s "$state/root" ] || WINEPREFIX=$prefix "$wine10" leave
  stop_xvfb
  rm -rf "$prefix" "$links" "$state/locale"
  rm -f "$state/env"
  # Nothing of a root stays mounted here: its mounts live in the namespaces
  # of its processes alone (tools/wine10 enter).
  if [ -s "$state/root" ]; then
    "$wine10" unmounted "$(cat "$state/root")" || return 1
    rm -f "$state/root"
  fi
  echo "Wine session stopped"
}

case $action in
  start) start ;;
  prefix) prefix_only ;;
  stop) [ $# -eq 2 ] || usage; stop ;;
  *) usage ;;
esac
