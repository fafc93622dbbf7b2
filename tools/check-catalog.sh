#!/usr/bin/env bash
# Fails when a message catalog does not translate every text marked in the
# sources, and names those texts.
#
#   tools/check-catalog.sh PO_FILE -- XGETTEXT_OPTIONS... -- SOURCE...
#
# Run from the source folder (the SOURCE paths are relative to it). A text
# counts as missing when the catalog lacks it, leaves it empty or marks its
# translation "fuzzy" (not yet checked after the English changed). Catalog
# entries no text uses any more are listed as a warning.
set -euo pipefail

po=$1
shift
[ "${1:-}" = "--" ] || { echo "usage: $0 PO_FILE -- XGETTEXT_OPTIONS... -- SOURCE..." >&2; exit 2; }
shift
xgettext_options=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  xgettext_options+=("$1")
  shift
done
[ "${1:-}" = "--" ] || { echo "usage: $0 PO_FILE -- XGETTEXT_OPTIONS... -- SOURCE..." >&2; exit 2; }
shift
[ $# -gt 0 ] || { echo "$0: no source files given" >&2; exit 2; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

xgettext "${xgettext_options[@]}" -o "$tmp/sources.pot" "$@"
[ -s "$tmp/sources.pot" ] || { echo "$0: no marked text found in the sources" >&2; exit 1; }
msgmerge --quiet --no-fuzzy-matching --no-wrap -o "$tmp/merged.po" "$po" "$tmp/sources.pot"

status=0
# msgattrib writes nothing when no entry matches.
msgattrib --untranslated --no-obsolete --no-wrap -o "$tmp/untranslated.po" "$tmp/merged.po"
if [ -s "$tmp/untranslated.po" ]; then
  echo "$po does not translate these texts of the sources:"
  grep -v '^#, fuzzy$' "$tmp/untranslated.po" | sed -n '/^#:/,$p'
  status=1
fi
msgattrib --only-fuzzy --no-obsolete --no-wrap -o "$tmp/fuzzy.po" "$tmp/merged.po"
if [ -s "$tmp/fuzzy.po" ]; then
  echo "$po has translations marked fuzzy (to be checked, then unmarked):"
  sed -n '/^#:/,$p' "$tmp/fuzzy.po"
  status=1
fi
# Placeholders (%s, %d, ...) of every translation must match its English text.
if ! msgfmt --check -o /dev/null "$tmp/merged.po"; then
  echo "$po: a translation does not fit its English text (see above)"
  status=1
fi
msgattrib --only-obsolete --no-wrap -o "$tmp/obsolete.po" "$tmp/merged.po"
if [ -s "$tmp/obsolete.po" ]; then
  echo "warning: $po holds translations of texts the sources no longer have:"
  grep '^#~ msgid' "$tmp/obsolete.po" || true
fi

if [ $status -ne 0 ]; then
  echo
  echo "To fix: cmake --build build/default --target po-update, then translate the"
  echo "entries listed above in $po (drop the '#, fuzzy' line of each one checked)."
else
  echo "$po translates all $(( $(grep -c "^msgid " "$tmp/sources.pot") - 1 )) texts of the sources"
fi
exit $status
