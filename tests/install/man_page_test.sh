#!/usr/bin/env bash
# The manual page of articlecheck-cli documents every option its --help
# lists, and renders without a warning.
#
#   man_page_test.sh ARTICLECHECK_CLI MAN_PAGE
set -euo pipefail
cli=$1
page=$2

status=0
# Options as --help shows them: "-q", "--quiet", "--search-host", ...
options=$(LC_ALL=C "$cli" --help | grep -oE '(^|[ ,])--?[a-z][a-z-]*' | sed 's/^[ ,]*//' | sort -u)
[ -n "$options" ] || { echo "no option found in the output of $cli --help"; exit 1; }
# The page's text without roff escapes for hyphens and fonts.
text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$page")
for option in $options; do
  if ! grep -qE -- "(^|[^a-z-])${option}([^a-z-]|\$)" <<<"$text"; then
    echo "$page does not document $option"
    status=1
  fi
done

warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 "$page" 2>&1)
if [ -n "$warnings" ]; then
  echo "$page renders with warnings:"
  echo "$warnings"
  status=1
fi
[ $status -eq 0 ] && echo "$page documents all $(wc -w <<<"$options") options of --help"
exit $status
