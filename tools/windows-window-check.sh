#!/usr/bin/env bash
# Runs the native window's tests under wine on a virtual X display, with the
# local sample service (a program of this machine; wine shares its loopback)
# for the whole check, and optionally takes the pictures of the window and of
# its settings dialog for the README.
#
#   tools/windows-window-check.sh WINDOWS_BUILD_DIR SERVICE_BIN [OUT.png [SETTINGS_OUT.png]]
#
# WINDOWS_BUILD_DIR is the build of the windows preset (native_window_test.exe
# built), SERVICE_BIN the Linux articlecheck-sample-service. The wine prefix
# is WINDOWS_BUILD_DIR/../windows-wine-window, made on the first run. Xvfb,
# the service and the wine server are stopped again on every way out.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ] || [ $# -gt 4 ]; then
  echo "usage: $0 WINDOWS_BUILD_DIR SERVICE_BIN [OUT.png [SETTINGS_OUT.png]]" >&2
  exit 2
fi
build_dir=$(realpath "$1")
service_bin=$(realpath "$2")
out=${3:+$(realpath -m "$3")}
settings_out=${4:+$(realpath -m "$4")}
test_exe=$build_dir/tests/native_window_test.exe
[ -f "$test_exe" ] || { echo "$test_exe not found: build native_window_test first" >&2; exit 1; }
[ -x "$service_bin" ] || { echo "$service_bin not found" >&2; exit 1; }

export PATH=/usr/lib/wine:$PATH
# A wine prefix of its own: a wine server already running for another
# prefix without a display (the other tests under wine need none) could not
# draw a window.
export WINEPREFIX
WINEPREFIX=$(realpath -m "$build_dir/../windows-wine-window")
export WINEDEBUG=-all LANG=zh_CN.UTF-8

work=$(mktemp -d)
started_wineserver=0
# shellcheck source=tools/sample_service_lib.sh
source tools/sample_service_lib.sh
# shellcheck source=tools/xvfb_lib.sh
source tools/xvfb_lib.sh
window_check_cleanup() {
  [ "$started_wineserver" = 1 ] && wineserver -k 2>/dev/null || true
  xvfb_stop
  sample_service_cleanup
}
trap window_check_cleanup EXIT

xvfb_start
export DISPLAY=$xvfb_display

# One wine server for every step (else each start waits for it to go).
mkdir -p "$WINEPREFIX"
if wineserver -p 2>/dev/null; then started_wineserver=1; fi
# No prompts for the .NET and HTML runtimes a fresh prefix would offer.
export WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || wine64 wineboot -i >/dev/null 2>&1
# The window's face is named after a font a Chinese Windows has; the CJK
# face of this machine stands in for it in wine's own texts (title bars,
# menus, message boxes) too.
wine64 reg add 'HKCU\Software\Wine\Fonts\Replacements' /v '微软雅黑' /d 'WenQuanYi Micro Hei' \
  /f >/dev/null 2>&1

# The symbols of the title-bar buttons come from wine's Marlett font
# (fonts-wine), which wine finds only among the prefix's fonts.
fonts_dir="$WINEPREFIX/drive_c/windows/Fonts"
if [ -f /usr/share/wine/fonts/marlett.ttf ] && [ -d "$fonts_dir" ]; then
  cp -u /usr/share/wine/fonts/marlett.ttf "$fonts_dir/"
fi

sample_service_start windows-window-check "$service_bin" --corpus tools/corpus
export ARTICLECHECK_TEST_SERVICE="localhost:$port"
export ARTICLECHECK_TEST_CA="Z:$ca"

# Takes picture $3 of test $1 (which writes it where variable $2 names).
# Inside a virtual desktop wine draws the frame as Windows does.
take_picture() {
  local test=$1 variable=$2 target=$3
  local picture="$work/$variable.bmp"
  (cd "$build_dir/tests" && env "$variable=Z:$picture" timeout 120 \
    wine64 explorer /desktop=articlecheck,1024x768 native_window_test.exe \
    --gtest_filter="$test" --gtest_brief=1)
  [ -s "$picture" ] || { echo "no picture was written by $test" >&2; exit 1; }
  mkdir -p "$(dirname "$target")"
  convert "$picture" -strip "$target"
  echo "wrote $target"
}
[ -z "$out" ] || take_picture ServiceCheckTest.WindowScreenshot ARTICLECHECK_SCREENSHOT "$out"
[ -z "$settings_out" ] ||
  take_picture NativeWindowTest.SettingsScreenshot ARTICLECHECK_SCREENSHOT_SETTINGS "$settings_out"

(cd "$build_dir/tests" && wine64 native_window_test.exe --gtest_brief=1)
