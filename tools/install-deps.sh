#!/usr/bin/env bash
# Installs the Debian packages that building, testing, running and measuring
# articlecheck need. Safe to run again: it is silent when everything is present
# and runs `apt-get update` only once, when something is missing.
set -euo pipefail

packages=(
  # build tools
  build-essential cmake ninja-build pkg-config git ccache clang-format
  # libraries
  qt6-base-dev libcurl4-openssl-dev nlohmann-json3-dev libssl-dev openssl ca-certificates
  libcpp-httplib-dev libvectorscan-dev
  # tests and measurement
  libgtest-dev libgmock-dev libbenchmark-dev time
  # the window's tests: a virtual display and a CJK font
  xvfb xauth fonts-wqy-microhei
  # fuzzing and sanitizer runtimes
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
