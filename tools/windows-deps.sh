#!/usr/bin/env bash
# Builds the libraries of the Windows build that Debian carries no Windows
# build of: libcurl (TLS through Windows' own Schannel, HTTP and HTTPS only),
# SQLite and GoogleTest, all static, with the mingw-w64 compilers. libcurl
# and SQLite are built from Debian's own source packages, fetched through a
# private apt configuration so that the system's apt sources stay untouched.
#
#   tools/windows-deps.sh [PREFIX]     (default build/windows-deps)
#
# Each library is built once: a finished one leaves a stamp naming its
# version, and a rerun with the stamp in place does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

prefix=$(realpath -m "${1:-build/windows-deps}")
host=x86_64-w64-mingw32
work="$prefix/work"
mkdir -p "$prefix" "$work"
log() { echo "windows-deps: $*"; }

# The private apt configuration: its own source list (with deb-src lines for
# the suites the system uses), list directory and cache.
apt_private() {
  local dir="$work/apt"
  if [ ! -f "$dir/sources.list" ]; then
    mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/parts"
    local key=/usr/share/keyrings/debian-archive-keyring.gpg
    cat >"$dir/sources.list" <<LIST
deb-src [signed-by=$key] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$key] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$key] http://deb.debian.org/debian-security bookworm-security main
LIST
  fi
  apt-get -q \
    -o Dir::Etc::sourcelist="$dir/sources.list" \
    -o Dir::Etc::sourceparts="$dir/parts" \
    -o Dir::State::lists="$dir/lists" \
    -o Dir::Cache="$dir/cache" \
    -o Debug::NoLocking=1 \
    "$@"
}

apt_updated=0
# Fetches and unpacks Debian's source package $1, version $2 when the
# archive still holds it (else its newest), under $work; prints the unpacked
# directory.
fetch_source() {
  local package=$1 version=$2
  if [ "$apt_updated" = 0 ]; then
    apt_private update >/dev/null
    apt_updated=1
  fi
  local dir="$work/src-$package"
  rm -rf "$dir"
  mkdir -p "$dir"
  (cd "$dir" && { apt_private source "$package=$version" >/dev/null 2>&1 ||
    apt_private source "$package" >/dev/null 2>&1; }) || {
    echo "windows-deps: cannot fetch the source package $package" >&2
    exit 1
  }
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

stamp_ok() { [ -f "$prefix/stamps/$1" ] && [ "$(cat "$prefix/stamps/$1")" = "$2" ]; }
stamp_set() { mkdir -p "$prefix/stamps" && echo "$2" >"$prefix/stamps/$1"; }

build_curl() {
  # The version is that of the installed Linux libcurl: the two builds then
  # come from the same source.
  local version
  version=$(dpkg-query -W -f='${source:Version}' libcurl4-openssl-dev 2>/dev/null || true)
  [ -n "$version" ] || version=unknown
  if stamp_ok curl "$version"; then return; fi
  log "building libcurl $version for Windows (Schannel, HTTP/HTTPS only)"
  local start=$SECONDS src
  src=$(fetch_source curl "$version")
  (
    cd "$src"
    # No CA bundle or path (CURL_CA_BUNDLE stays undefined): nothing of the
    # build machine is baked in; the program hands its trust to every
    # request itself.
    ./configure -q --host=$host --prefix="$prefix" \
      CC=$host-gcc-posix AR=$host-ar RANLIB=$host-ranlib \
      --disable-shared --enable-static --with-schannel \
      --without-ca-bundle --without-ca-path --without-ca-fallback \
      --disable-ftp --disable-file --disable-ldap --disable-ldaps --disable-rtsp \
      --disable-dict --disable-telnet --disable-tftp --disable-pop3 --disable-imap \
      --disable-smb --disable-smtp --disable-gopher --disable-mqtt --disable-manual \
      --disable-ntlm-wb --without-zlib --without-brotli --without-zstd \
      --without-libpsl --without-libidn2 --without-nghttp2 --without-libssh2 \
      --without-librtmp --without-winidn >/dev/null
    make -s -j2 -C lib >/dev/null
    make -s -C lib install >/dev/null
    make -s -C include install >/dev/null
  )
  rm -rf "$(dirname "$src")"
  stamp_set curl "$version"
  log "libcurl built in $((SECONDS - start)) s"
}

build_sqlite() {
  local version
  version=$(dpkg-query -W -f='${source:Version}' libsqlite3-dev 2>/dev/null || true)
  [ -n "$version" ] || version=unknown
  if stamp_ok sqlite "$version"; then return; fi
  log "building SQLite $version for Windows"
  local start=$SECONDS src
  src=$(fetch_source sqlite3 "$version")
  (
    cd "$src"
    mkdir -p build-windows
    cd build-windows
    # The one-file form of the library is made on the build machine (its
    # generators are programs of the build machine, run by tclsh), then
    # compiled for Windows.
    ../configure -q --disable-tcl --disable-readline >/dev/null
    make -s sqlite3.c >/dev/null
    $host-gcc-posix -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=1 \
      -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
    mkdir -p "$prefix/lib" "$prefix/include"
    rm -f "$prefix/lib/libsqlite3.a"
    $host-ar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
    cp sqlite3.h "$prefix/include/"
    [ -f sqlite3ext.h ] && cp sqlite3ext.h "$prefix/include/" || cp ../src/sqlite3ext.h "$prefix/include/"
  )
  rm -rf "$(dirname "$src")"
  stamp_set sqlite "$version"
  log "SQLite built in $((SECONDS - start)) s"
}

build_googletest() {
  local version
  version=$(dpkg-query -W -f='${Version}' googletest 2>/dev/null || true)
  [ -n "$version" ] || version=unknown
  if stamp_ok googletest "$version"; then return; fi
  log "building GoogleTest $version for Windows"
  local start=$SECONDS
  cmake -S /usr/src/googletest -B "$work/googletest" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -Dgtest_disable_pthreads=OFF >/dev/null
  cmake --build "$work/googletest" -j 2 >/dev/null
  cmake --install "$work/googletest" >/dev/null
  rm -rf "$work/googletest"
  stamp_set googletest "$version"
  log "GoogleTest built in $((SECONDS - start)) s"
}

# The JSON library is headers only: Debian's copy serves as it is, in a
# folder of its own so that no other header of the build machine is seen.
copy_json() {
  local version
  version=$(dpkg-query -W -f='${Version}' nlohmann-json3-dev 2>/dev/null || true)
  if stamp_ok json "$version"; then return; fi
  rm -rf "$prefix/json"
  mkdir -p "$prefix/json/include"
  cp -r /usr/include/nlohmann "$prefix/json/include/"
  stamp_set json "$version"
}

build_curl
build_sqlite
build_googletest
copy_json
