#!/usr/bin/env bash
# Builds the Windows programs and tests them under wine, as continuous
# integration does after the Linux suites:
#   - the unit tests, in a Chinese locale (LANG=zh_CN.UTF-8);
#   - the network tests and the command-line tool against the sample service,
#     which runs on the build machine (wine shares its loopback) and is
#     reached by the name "localhost";
#   - the installer: a silent install, the installed tool's --version, a
#     silent uninstall.
#
#   tools/windows-check.sh [LINUX_BUILD]   (default build/default, for the
#                                           sample service)
#
# One wine server serves every step (without it each program waits for wine
# to let go of its output); it is stopped however the run ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
linux_build=${1:-build/default}
build=build/windows

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINEPREFIX="$root/build/windows-wine"
export WINEDEBUG=-all
export LANG=zh_CN.UTF-8
# No prompts for the .NET and HTML runtimes a fresh prefix would offer.
export WINEDLLOVERRIDES="mscoree,mshtml="

start=$SECONDS
step_start=$SECONDS
step() {
  echo "=== windows: $* ($((SECONDS - step_start)) s since the last step)"
  step_start=$SECONDS
}
fail() {
  echo "windows-check: $*" >&2
  exit 1
}

work=$(mktemp -d)
# shellcheck source=tools/sample_service_lib.sh
. "$root/tools/sample_service_lib.sh"
windows_cleanup() {
  "$wineserver" -k 2>/dev/null || true
  sample_service_cleanup
}
trap windows_cleanup EXIT

step "libraries for Windows"
tools/windows-deps.sh
step "build"
cmake --preset windows >/dev/null
cmake --build --preset windows -j 2
ls -l "$build"/cli/articlecheck-cli.exe "$build"/*.exe "$build"/*.zip

step "wine"
# A server left by an earlier run of this prefix would refuse a second one.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true
# A fresh clone has no prefix yet; the server needs its folder to exist.
mkdir -p "$WINEPREFIX"
"$wineserver" -p
"$wine" wineboot --init >/dev/null 2>&1 || true

step "unit tests under wine"
ctest --preset windows -L unit
# The console tests once more with standard output on a console: wine gives
# a program started in a terminal a console, and script(1) makes one.
in_terminal() {
  local log=$1
  shift
  script -qec "$(printf '%q ' "$@")" "$log" </dev/null >/dev/null
}
ARTICLECHECK_TEST_CONSOLE=1 in_terminal "$work/console-test.log" \
  "$wine" "$build/tests/windows_console_test.exe" ||
  { cat "$work/console-test.log"; fail "the console tests failed in a terminal"; }

step "network tests under wine"
cmake --build "$linux_build" --target articlecheck-sample-service >/dev/null
sample_service_start windows-check "$linux_build/tools/articlecheck-sample-service" \
  --corpus "$root/tools/corpus" --log "$work/requests.log"
export ARTICLECHECK_TEST_SERVICE="localhost:$port"
export ARTICLECHECK_TEST_CA="Z:$ca"
export ARTICLECHECK_TEST_LOG="Z:$work/requests.log"
# The first TLS exchange of a new wine process has been seen to time out once
# on a loaded machine; a test that fails twice in a row still fails the run.
ctest --preset windows -L net --repeat until-pass:2

# The command-line tool as a user runs it; `status` and the files
# $work/out and $work/err hold what it gave.
cli() {
  set +e
  "$wine" "$build/cli/articlecheck-cli.exe" "$@" >"$work/out" 2>"$work/err"
  status=$?
  set -e
}
service_args=(--search-host "localhost:$port" --article-host "localhost:$port" --ca-file "Z:$ca")

cli "${service_args[@]}" "Z:$root/tools/corpus/sample_article.txt"
[ "$status" = 0 ] || { cat "$work/err"; fail "the sample was not found (exit $status)"; }
[ "$(cat "$work/out")" = "https://localhost:$port/s?id=1001" ] ||
  fail "unexpected addresses: $(cat "$work/out")"
# The tool speaks the language of its environment (LANG here, zh_CN.UTF-8):
# its own words for the steps of the check, not the window's status texts.
grep -q "检测成功" "$work/err" || fail "no Chinese step line in UTF-8 on a pipe: $(cat "$work/err")"
! grep -q "双击" "$work/err" || fail "the window's status text in the terminal: $(cat "$work/err")"
grep -q "结论：找到" "$work/err" || fail "no Chinese verdict: $(cat "$work/err")"
LANG=C cli --help
[[ "$(cat "$work/out")" == Usage:* ]] || fail "not English under LANG=C: $(head -n 1 "$work/out")"
cli --help
[[ "$(cat "$work/out")" == 用法* ]] || fail "not Chinese under zh_CN.UTF-8: $(head -n 1 "$work/out")"

# A report in a folder and under a file name of Chinese characters: the
# arguments, UTF-8 from the wide command line, reach the wide file calls
# intact, and the note naming the report is UTF-8 on a pipe.
report_dir="$work/检测 报告"
mkdir "$report_dir"
cli "${service_args[@]}" --report "Z:$report_dir/文章报告.html" \
  "Z:$root/tools/corpus/sample_article.txt"
[ "$status" = 0 ] || { cat "$work/err"; fail "the check with a Chinese report path: exit $status"; }
[ "$(ls -A "$report_dir")" = "文章报告.html" ] ||
  fail "the report is not (only) at its Chinese name: $(ls -A "$report_dir")"
grep -q "https://localhost:$port/s?id=1001" "$report_dir/文章报告.html" ||
  fail "the report does not name the article found"
grep -q "检测 报告/文章报告.html" "$work/err" ||
  fail "no note naming the report in UTF-8: $(cat "$work/err")"
# The same text a second time: its searches come from the memory of the
# first check, kept under %LOCALAPPDATA%.
! grep -q "未能使用以往检测的记录" "$work/err" || fail "the memory did not open: $(cat "$work/err")"
grep -q "来自记录：搜索 [1-9]" "$work/err" ||
  fail "the second check took nothing from memory: $(cat "$work/err")"

printf '清晨的公园里总有一群老人在湖边慢慢地打着太极拳，动作舒缓而整齐。湖面上几只白色的鸭子悠闲地游来游去，偶尔把头扎进水里寻找吃的东西。\n' >"$work/unpublished.txt"
set +e
"$wine" "$build/cli/articlecheck-cli.exe" "${service_args[@]}" - <"$work/unpublished.txt" \
  >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" = 1 ] || { cat "$work/err"; fail "unpublished text: exit $status, expected 1"; }

# Without the service's CA its certificate is refused: nothing reaches it
# (--fresh: no answer from the memory of the runs above).
before=$(wc -l <"$work/requests.log")
cli --fresh --search-host "localhost:$port" --article-host "localhost:$port" \
  "Z:$root/tools/corpus/sample_article.txt"
[ "$status" = 3 ] || fail "refused certificate: exit $status, expected 3 (inconclusive)"
[ "$(wc -l <"$work/requests.log")" = "$before" ] || fail "a request passed a refused certificate"
# In a terminal the tool writes to the console in wide characters, which the
# terminal shows as the same Chinese text (bytes written unconverted would
# be read in the console's code page, 936, and show as other characters).
# The console draws its screen with control sequences, and a space as a
# cursor move: those are taken out before looking.
in_terminal "$work/terminal.log" "$wine" "$build/cli/articlecheck-cli.exe" "${service_args[@]}" \
  "Z:$root/tools/corpus/sample_article.txt" ||
  { cat "$work/terminal.log"; fail "the check in a terminal failed"; }
screen=$(sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/terminal.log" | tr -d '\r')
[[ "$screen" == *"https://localhost:$port/s?id=1001"* ]] || fail "no address on the console: $screen"
[[ "$screen" == *"检测成功"* ]] || fail "no Chinese status text on the console: $screen"

# Ctrl-C during a check: wine hands SIGINT to the program's console control
# handler as Ctrl-C. This service holds every article request for a minute,
# so the check is still running when the stop comes. The tool must end with
# 130 and the stopped verdict, which it prints only once every thread of the
# check has ended: each transfer given up at the stop, not at its idle limit
# of 15 s (the tool waits 5 s at most for its threads, then leaves without a
# verdict).
sample_service_stop
sample_service_start windows-check "$linux_build/tools/articlecheck-sample-service" \
  --corpus "$root/tools/corpus" --log "$work/held.log" --fault mute
"$wine" "$build/cli/articlecheck-cli.exe" --fresh --search-host "localhost:$port" \
  --article-host "localhost:$port" --ca-file "Z:$ca" "Z:$root/tools/corpus/sample_article.txt" \
  >"$work/out" 2>"$work/err" &
cli_pid=$!
for _ in $(seq 1 600); do
  grep -q '"query":"id=' "$work/held.log" 2>/dev/null && break
  sleep 0.1
done
grep -q '"query":"id=' "$work/held.log" || fail "the check never asked for an article"
interrupted=$SECONDS
kill -INT "$cli_pid"
set +e
wait "$cli_pid"
status=$?
set -e
echo "Ctrl-C: the tool ended $((SECONDS - interrupted)) s after it"
[ "$status" = 130 ] || { cat "$work/err"; fail "Ctrl-C: exit $status, expected 130"; }
grep -q "结论：检测在结束前被停止" "$work/err" ||
  fail "Ctrl-C: no stopped verdict (threads still running?): $(cat "$work/err")"
echo "command-line checks passed"

step "the window under wine"
# Its own virtual display and service; the wine server of this run serves it.
tools/windows-window-check.sh "$build" "$linux_build/tools/articlecheck-sample-service"

step "installer under wine"
setup=$(ls "$build"/articlecheck-*-setup.exe)
"$wine" "$setup" /S
installed=$(find "$WINEPREFIX/drive_c/users" -maxdepth 5 -type d \
  -path '*/AppData/Local/Programs/articlecheck' | head -n 1)
[ -f "$installed/articlecheck-cli.exe" ] || fail "the installer put no articlecheck-cli.exe in $installed"
[ -f "$installed/articlecheck.exe" ] || fail "the installer put no articlecheck.exe in $installed"
shortcut=$(find "$WINEPREFIX/drive_c/users" -name '文章检测.lnk' | head -n 1)
[ -n "$shortcut" ] || fail "no Start-menu shortcut named 文章检测"
# The link names its target among its strings (ANSI or UTF-16).
link_strings=$(strings -a "$shortcut"; strings -a -el "$shortcut")
[[ "$link_strings" == *'articlecheck.exe'* ]] ||
  fail "the shortcut 文章检测 does not start articlecheck.exe"
version=$("$wine" "$installed/articlecheck-cli.exe" --version)
echo "installed: $version"
[[ "$version" == articlecheck-cli\ * ]] || fail "the installed tool answered: $version"
"$wine" "$installed/uninstall.exe" /S
# The uninstaller copies itself away and returns at once; wait for it.
for _ in $(seq 1 100); do
  [ -e "$installed/articlecheck-cli.exe" ] || [ -e "$shortcut" ] || break
  sleep 0.1
done
[ ! -e "$installed/articlecheck-cli.exe" ] || fail "the uninstaller left articlecheck-cli.exe"
[ ! -e "$shortcut" ] || fail "the uninstaller left the shortcut"

step "done"
echo "=== windows: $((SECONDS - start)) s in all"
