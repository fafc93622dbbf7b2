#!/usr/bin/env bash
# Takes a picture of the window after a check that found the sample article.
#
#   tools/screenshot.sh BUILD_DIR OUT.png
#
# Starts a virtual X display on a free number, then runs the window test that
# starts the local sample service, points a window at it, presses 检测 (Check),
# waits for the listed address and saves the window as OUT.png. The display is
# stopped again on every way out.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR OUT.png" >&2
  exit 2
fi
build_dir=$1
out=$(realpath -m "$2")
test_bin=$build_dir/tests/main_window_test
if [ ! -x "$test_bin" ]; then
  echo "$test_bin not found: build the target main_window_test first" >&2
  exit 1
fi
# shellcheck source=tools/xvfb_lib.sh
. "$(dirname "$0")/xvfb_lib.sh"
trap xvfb_stop EXIT
xvfb_start

mkdir -p "$(dirname "$out")"
rm -f "$out"
DISPLAY="$xvfb_display" QT_QPA_PLATFORM=xcb ARTICLECHECK_SCREENSHOT="$out" \
  "$test_bin" --gtest_filter='ServiceCheckTest.WindowScreenshot' --gtest_brief=1
[ -s "$out" ] || { echo "no picture was written" >&2; exit 1; }
echo "wrote $out"
