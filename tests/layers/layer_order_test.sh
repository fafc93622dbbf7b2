#!/bin/sh
# The rooms of the tree are layered: a room includes headers of its own and
# of rooms below it, never of a room above it or beside it at the top. Below
# the front ends nothing includes Qt or the Windows API, except the platform
# files (*_windows.cpp and the like) that are the seams for it.
# Usage: layer_order_test.sh SOURCE_DIR
set -eu
root=$1
# Top to bottom; rooms on one line are peers that must not include each other.
layers='app/qt app/win32 cli
app/shared
evidence
check
settings
storage
web
threads
data'

level_of() {
  echo "$layers" | awk -v room="$1" '{ for (i = 1; i <= NF; i++) if ($i == room) print NR }'
}

failures=0
for room in $(echo "$layers"); do
  level=$(level_of "$room")
  for file in "$root/$room"/*.h "$root/$room"/*.cpp; do
    [ -e "$file" ] || continue
    for used in $(sed -n 's|^#include "\([a-z0-9_/]*\)/[a-z0-9_]*\.h"|\1|p' "$file" | sort -u); do
      [ "$used" = "$room" ] && continue
      used_level=$(level_of "$used")
      [ -n "$used_level" ] || continue  # tests/, tools/: not a room of the product
      if [ "$used_level" -le "$level" ]; then
        echo "${file#$root/}: includes $used/, which is not below $room/"
        failures=$((failures + 1))
      fi
    done
    if [ "$level" -gt 1 ]; then
      case "$file" in *_windows.cpp | *_bcrypt.cpp) continue ;; esac
      if grep -Eq '^#include <(Q[A-Za-z]+|windows\.h|winsock2\.h|shellapi\.h|commctrl\.h)>' "$file"; then
        echo "${file#$root/}: includes Qt or the Windows API below the front ends"
        failures=$((failures + 1))
      fi
    fi
  done
done
[ "$failures" -eq 0 ] && echo "every include points down the layers"
exit $((failures > 0))
