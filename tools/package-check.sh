#!/usr/bin/env bash
# The Debian package's round trip on this machine: builds it (make package),
# has lintian check it (an error fails, warnings are shown), installs it with
# dpkg (missing dependencies through apt-get -f install), runs what it
# installed -- articlecheck-cli --version and --help in English and Chinese,
# its manual page, and the window started the way its menu entry starts it,
# on a virtual display, photographed and checked not to be blank -- and
# removes the package again. Any failure fails the script; the package is
# removed and the display stopped on every way out.
#
#   tools/package-check.sh [OUT_DIR]
#
# OUT_DIR (default build/default/package-check) receives window.png, the
# picture of the installed window. Needs root, or sudo, for dpkg.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=$(realpath -m "${1:-build/default/package-check}")
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
app_id=$(sed -n 's/^set(ARTICLECHECK_APP_ID \(.*\))$/\1/p' CMakeLists.txt)
version=$(sed -n 's/^project(articlecheck VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)

start=$(date +%s)
step() { echo "=== package check: $* ($(($(date +%s) - start)) s)"; }
fail() {
  echo "package check failed: $*" >&2
  exit 1
}
is_installed() { dpkg-query -W -f='${Status}' articlecheck 2>/dev/null | grep -q 'install ok installed'; }

# Someone's own installation is never touched.
case $(dpkg-query -W -f='${Status}' articlecheck 2>/dev/null || true) in
  "" | *not-installed) ;;
  *) fail "a package articlecheck is already on this machine; remove it first (dpkg -r articlecheck)" ;;
esac

work=$(mktemp -d)
window_pid=""
installed=0
# shellcheck source=tools/xvfb_lib.sh
. "$root/tools/xvfb_lib.sh"
cleanup() {
  if [ -n "$window_pid" ]; then
    kill "$window_pid" 2>/dev/null || true
    wait "$window_pid" 2>/dev/null || true
  fi
  xvfb_stop
  if [ $installed -eq 1 ]; then $SUDO dpkg -r articlecheck >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

step "build"
make --no-print-directory package
deb=build/default/articlecheck_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "make package did not write $deb"
echo "$deb: $(stat -c %s "$deb") bytes"

step "lintian"
lintian_status=0
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$work/lintian.txt" || true
[ $lintian_status -eq 0 ] || fail "lintian reports errors"
echo "lintian: $(grep -c '^E:' "$work/lintian.txt" || true) errors, $(grep -c '^W:' "$work/lintian.txt" || true) warnings"

step "install"
installed=1
if ! $SUDO dpkg -i "$deb"; then
  echo "installing the missing dependencies"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -f install -y -qq --no-install-recommends
fi
is_installed || fail "dpkg does not list articlecheck as installed"

step "command line"
cli=/usr/bin/articlecheck-cli
[ -x "$cli" ] || fail "$cli missing"
got=$("$cli" --version) || fail "$cli --version failed"
[ "$got" = "articlecheck-cli $version" ] || fail "$cli --version printed '$got', not 'articlecheck-cli $version'"
help=$(env -u LC_ALL -u LANGUAGE LANG=C "$cli" --help) || fail "$cli --help failed"
[[ $help == Usage:* ]] || fail "$cli --help under LANG=C is not the English help: $help"
help=$(env -u LC_ALL -u LANGUAGE LANG=zh_CN.UTF-8 "$cli" --help) || fail "$cli --help failed"
[[ $help == 用法* ]] || fail "$cli --help under LANG=zh_CN.UTF-8 is not the Chinese help: $help"
echo "$got; help in English and Chinese"
page=$(man -w articlecheck-cli) || fail "man finds no page articlecheck-cli"
[ "$page" = /usr/share/man/man1/articlecheck-cli.1.gz ] || fail "man articlecheck-cli shows $page"
MANWIDTH=80 man articlecheck-cli 2>&1 | grep -q -- '--search-host' || fail "man articlecheck-cli shows no options"
echo "man articlecheck-cli: $page"

step "window"
entry=/usr/share/applications/$app_id.desktop
[ -f "$entry" ] || fail "$entry missing"
command=$(sed -n 's/^Exec=//p' "$entry")
[ "$(command -v "${command%% *}")" = /usr/bin/articlecheck ] || fail "$entry starts '$command', not /usr/bin/articlecheck"
xvfb_start
mkdir -p "$work/home" "$out"
picture=$out/window.png
rm -f "$picture"
# The menu entry's command, as a desktop starts it, for a user without
# settings.
(cd "$work/home" && exec env -u LC_ALL -u LANGUAGE HOME="$work/home" \
  XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" LANG=C.UTF-8 \
  DISPLAY="$xvfb_display" QT_QPA_PLATFORM=xcb $command) >"$work/window.log" 2>&1 &
window_pid=$!
# The window is up once the screen holds more than the empty background.
colours=0
for _ in $(seq 1 60); do
  sleep 0.5
  kill -0 "$window_pid" 2>/dev/null || { cat "$work/window.log" >&2; fail "the window ended by itself"; }
  DISPLAY="$xvfb_display" import -window root "$picture" 2>/dev/null || continue
  colours=$(identify -format '%k' "$picture")
  [ "$colours" -ge 64 ] && break
done
# Drawn completely: one more moment, then the picture that counts.
sleep 1
kill -0 "$window_pid" 2>/dev/null || { cat "$work/window.log" >&2; fail "the window ended by itself"; }
DISPLAY="$xvfb_display" import -window root "$picture"
read -r colours deviation < <(identify -format '%k %[fx:int(standard_deviation*1000)]\n' "$picture")
echo "$picture: $colours colours, standard deviation $deviation/1000"
[ "$colours" -ge 64 ] && [ "$deviation" -ge 50 ] || fail "the picture of the window is blank ($picture)"
kill "$window_pid"
wait "$window_pid" 2>/dev/null || true
window_pid=""
xvfb_stop

step "remove"
$SUDO dpkg -r articlecheck
installed=0
! is_installed || fail "articlecheck is still installed after dpkg -r"
for file in /usr/bin/articlecheck /usr/bin/articlecheck-cli "$entry"; do
  [ ! -e "$file" ] || fail "$file is still there after dpkg -r"
done
step "done"
