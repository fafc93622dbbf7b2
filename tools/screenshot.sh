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
command -v Xvfb >/dev/null || { echo "Xvfb missing: run tools/install-deps.sh" >&2; exit 1; }

display=""
for n in $(seq 90 189); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    display=$n
    break
  fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }

# Local socket only; no other client can reach the display.
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp -ac >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true' EXIT

for _ in $(seq 1 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done

mkdir -p "$(dirname "$out")"
rm -f "$out"
DISPLAY=":$display" QT_QPA_PLATFORM=xcb ARTICLECHECK_SCREENSHOT="$out" \
  "$test_bin" --gtest_filter='ServiceCheckTest.WindowScreenshot' --gtest_brief=1
[ -s "$out" ] || { echo "no picture was written" >&2; exit 1; }
echo "wrote $out"
