#!/usr/bin/env bash
# `cmake --install` of a build puts the programs, the manual pages, the menu
# entry, the icon and the metadata in the standard places below the prefix
# (and below DESTDIR), nothing else, and the installed command-line tool
# speaks both its languages (its catalog is compiled in: no catalog file).
#
#   install_tree_test.sh BUILD_DIR APP_ID WITH_WINDOW(ON|OFF)
set -euo pipefail
build=$1
app_id=$2
with_window=$3

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() {
  echo "$*"
  status=1
}

expected=(
  bin/articlecheck-cli
  share/doc/articlecheck/changelog.gz
  share/doc/articlecheck/copyright
  share/man/man1/articlecheck-cli.1.gz
)
if [ "$with_window" = ON ]; then
  expected+=(
    bin/articlecheck
    "share/applications/$app_id.desktop"
    share/icons/hicolor/256x256/apps/articlecheck.png
    share/icons/hicolor/scalable/apps/articlecheck.svg
    share/man/man1/articlecheck.1.gz
    "share/metainfo/$app_id.metainfo.xml"
  )
fi

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
if [ "$actual" != "$wanted" ]; then
  fail "installed files differ from the expected ones (< expected, > installed):"
  diff <(echo "$wanted") <(echo "$actual") | grep '^[<>]' || true
fi

# DESTDIR stages the same tree below another folder, as a package build does.
DESTDIR=$tmp/stage cmake --install "$build" --prefix /usr >/dev/null
[ -x "$tmp/stage/usr/bin/articlecheck-cli" ] || fail "DESTDIR install: no usr/bin/articlecheck-cli"

# Installed somewhere else than the build, the tool still speaks Chinese.
help=$(LANG=zh_CN.UTF-8 LC_ALL='' LANGUAGE='' "$prefix/bin/articlecheck-cli" --help)
[[ "$help" == 用法* ]] || fail "the installed articlecheck-cli does not speak Chinese under zh_CN.UTF-8: $help"
help=$(LANG=C LC_ALL='' LANGUAGE='' "$prefix/bin/articlecheck-cli" --help)
[[ "$help" == Usage:* ]] || fail "the installed articlecheck-cli does not speak English under C: $help"

# Compressed the way Debian wants: best compression, no file name or time
# stamp in the header (flags byte 0, time 0), readable, and the page renders.
for gz in "$prefix"/share/man/man1/*.gz "$prefix"/share/doc/articlecheck/changelog.gz; do
  header=$(od -An -tx1 -N9 "$gz" | tr -d ' \n')
  [ "$header" = 1f8b08000000000002 ] || fail "$gz: gzip header $header (wanted -9 -n)"
  case $gz in
    *.1.gz)
      warnings=$(zcat "$gz" | LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 2>&1)
      [ -z "$warnings" ] || fail "$gz renders with warnings: $warnings"
      ;;
  esac
done

if [ "$with_window" = ON ]; then
  entry=$prefix/share/applications/$app_id.desktop
  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  [ -x "$prefix/bin/${exec_line%% *}" ] || fail "$entry: Exec=$exec_line is not an installed program"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$entry: no scalable icon $icon"
  png=$prefix/share/icons/hicolor/256x256/apps/$icon.png
  # PNG signature, then the IHDR chunk's width and height of 256.
  size=$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')
  [ "$size" = 0000010000000100 ] || fail "$png: not 256 x 256 (IHDR $size)"
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
    "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "the metadata does not launch $app_id.desktop"
fi

[ $status -eq 0 ] && echo "installed ${#expected[@]} files in their places"
exit $status
