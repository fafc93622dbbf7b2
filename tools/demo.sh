#!/usr/bin/env bash
# Checks the sample article against the local sample service, end to end:
# starts the service on a free port with its own private CA and the corpus of
# tools/corpus, runs articlecheck-cli on tools/corpus/sample_article.txt
# against it and shows the address found. With --gui the window is started
# instead, with a temporary settings file that points it at the service.
# The service is stopped however the script ends.
#
# usage: tools/demo.sh BUILD_DIR [--gui]
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || { [ $# -eq 2 ] && [ "$2" != "--gui" ]; }; then
  echo "usage: $0 BUILD_DIR [--gui]" >&2
  exit 2
fi
build=$1
gui=0
[ $# -eq 2 ] && gui=1

root=$(cd "$(dirname "$0")/.." && pwd)
service=$build/tools/articlecheck-sample-service
cli=$build/cli/articlecheck-cli
app=$build/app/articlecheck
sample=$root/tools/corpus/sample_article.txt

needed=("$service")
if [ $gui -eq 1 ]; then needed+=("$app"); else needed+=("$cli"); fi
for program in "${needed[@]}"; do
  if [ ! -x "$program" ]; then
    echo "demo: $program is missing; build first (make build)" >&2
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/articlecheck-demo.XXXXXX")
# shellcheck source=tools/sample_service_lib.sh
. "$root/tools/sample_service_lib.sh"
sample_service_start demo "$service" --corpus "$root/tools/corpus"
host=127.0.0.1:$port
echo "sample service: https://$host (corpus: tools/corpus)"

# Settings and a memory of earlier checks of the demo alone, so that nothing
# of the user's own settings (hosts, cookie list, proxy) takes part and the
# demo's answers never enter the user's own memory.
export XDG_CACHE_HOME=$work/cache
mkdir -m 700 -p "$work/config/articlecheck"
settings=$work/config/articlecheck/settings.ini
(
  umask 077
  printf 'search_host = %s\narticle_host = %s\nca_file = %s\n' "$host" "$host" "$ca" >"$settings"
)
chmod 600 "$settings"

if [ $gui -eq 1 ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "demo: no display (DISPLAY and WAYLAND_DISPLAY are unset)" >&2
    exit 1
  fi
  echo "starting the window; it checks against the sample service until it is closed"
  status=0
  XDG_CONFIG_HOME=$work/config "$app" || status=$?
  exit $status
fi

echo "checking tools/corpus/sample_article.txt ..."
status=0
found=$("$cli" --settings "$settings" --search-host "$host" --article-host "$host" \
  --ca-file "$ca" "$sample") || status=$?
case $status in
  0) echo "found: $found" ;;
  1) echo "no published article holds 70% of the sentences" ;;
  3) echo "inconclusive: some searches failed" ;;
  *) echo "demo: articlecheck-cli ended with status $status" >&2 ;;
esac
exit $status
