#!/usr/bin/env bash
# Installs the Debian packages that building, testing, running, packaging and
# measuring articlecheck need, and generates the zh_CN.UTF-8 locale that the
# Chinese messages are tested in. Safe to run again: it is silent when
# everything is present and runs `apt-get update` only once, when something is
# missing.
#
#   tools/install-deps.sh            the Linux build
#   tools/install-deps.sh windows    also the Windows build (cross compiler,
#                                    wine, NSIS and the source-package tools)
set -euo pipefail

packages=(
  # build tools
  build-essential cmake ninja-build pkg-config git ccache clang-format
  # libraries
  qt6-base-dev qt6-translations-l10n libcurl4-openssl-dev nlohmann-json3-dev libssl-dev openssl ca-certificates
  libcpp-httplib-dev libvectorscan-dev libsqlite3-dev
  # traditional-to-simplified folding: the generator of data/simplified_table.inc
  # (tools/simplified_table) and the test that the table is current
  libopencc-dev
  # tests and measurement
  libgtest-dev libgmock-dev libbenchmark-dev time jq curl
  # Chinese prose for the search simulation of the budget benchmark
  # (tools/budget_bench.sh): the Debian Reference's Simplified Chinese text
  debian-reference-zh-cn
  # the window's tests: a virtual display and a CJK font
  xvfb xauth fonts-wqy-microhei
  # the report's test: a real browser renders it headless
  chromium
  # fuzzing and sanitizer runtimes
  clang libclang-rt-14-dev
  # message catalogs, the icon, the Debian package and their checks; the
  # Chinese locale the command line's translation is tested in
  gettext locales librsvg2-bin dpkg-dev desktop-file-utils appstream lintian man-db
  imagemagick
)
if [ "${1:-}" = windows ]; then
  packages+=(
    # the Windows build: a cross compiler with C++ threads, and its libraries
    # built from Debian's source packages (dpkg-source; SQLite's generator
    # scripts run in tclsh)
    g++-mingw-w64-x86-64-posix dpkg-dev tcl xz-utils
    # its tests run under wine, in a Chinese locale, the console's in a
    # terminal made by script(1); its downloads
    wine64 locales bsdutils nsis zip
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
  echo "Generating the locale zh_CN.UTF-8"
  $SUDO localedef -i zh_CN -c -f UTF-8 zh_CN.UTF-8
fi
