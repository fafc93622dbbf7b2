#!/usr/bin/env bash
# Takes a picture of a check report, as docs/report.png shows it.
#
#   tools/report_screenshot.sh BUILD_DIR OUT.png [REPORT.html]
#
# Starts the local sample service, checks a text made of a paragraph no
# article holds, the opening of one corpus article and the opening of the
# sample article with articlecheck-cli --report, and has headless Chromium
# take a picture of the report (and keep the report when REPORT.html is
# given). The service is stopped however the script ends.
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 BUILD_DIR OUT.png [REPORT.html]" >&2
  exit 2
fi
build=$1
out=$(realpath -m "$2")
keep=${3:+$(realpath -m "$3")}
root=$(cd "$(dirname "$0")/.." && pwd)
service=$build/tools/articlecheck-sample-service
cli=$build/cli/articlecheck-cli
for program in "$service" "$cli"; do
  [ -x "$program" ] || { echo "$program is missing; build first (make build)" >&2; exit 1; }
done
chromium=$(command -v chromium || command -v chromium-browser || true)
[ -n "$chromium" ] || { echo "chromium missing: run tools/install-deps.sh" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/articlecheck-report-shot.XXXXXX")
# shellcheck source=tools/sample_service_lib.sh
. "$root/tools/sample_service_lib.sh"
sample_service_start report-screenshot "$service" --corpus "$root/tools/corpus"
host=127.0.0.1:$port
(umask 077 && : >"$work/settings.ini")

{
  echo "清晨的公园里总有一群老人在湖边慢慢地打着太极拳，动作舒缓而整齐。湖面上几只白色的鸭子悠闲地游来游去，偶尔把头扎进水里寻找吃的东西。"
  echo
  sed -n 1p "$root/tools/corpus/1002.txt"
  echo
  sed -n 1,3p "$root/tools/corpus/sample_article.txt"
} >"$work/text.txt"

status=0
"$cli" --settings "$work/settings.ini" --search-host "$host" --article-host "$host" \
  --ca-file "$ca" --quiet --report "$work/report.html" "$work/text.txt" >/dev/null || status=$?
if [ "$status" -ne 0 ] && [ "$status" -ne 1 ] && [ "$status" -ne 3 ]; then
  echo "the check ended with status $status" >&2
  exit 1
fi

mkdir -p "$(dirname "$out")"
rm -f "$out"
"$chromium" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$work/profile" --hide-scrollbars --window-size=1000,1720 \
  --screenshot="$out" "file://$work/report.html" >/dev/null 2>&1
[ -s "$out" ] || { echo "no picture was written" >&2; exit 1; }
[ -z "$keep" ] || cp "$work/report.html" "$keep"
echo "wrote $out"
