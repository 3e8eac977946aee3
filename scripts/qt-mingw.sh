#!/usr/bin/env bash
# Builds Qt for MinGW-w64 from Debian's own qt6-base source, once, into a cache outside the
# checkout.
# Usage: scripts/qt-mingw.sh     JOBS=N limits the build's parallel jobs (default: one per core);
#                                KESTRUM_CACHE is the cache folder (default /var/cache/kestrum),
#                                Qt lands in $KESTRUM_CACHE/qt-<version>-mingw64
# Prints the install prefix on standard output, the progress on standard error. Does nothing when
# a build with the same version and flags is there already.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

step() { echo "qt-mingw: $*" >&2; }
fail() {
    echo "qt-mingw: FAILED: $*" >&2
    exit 1
}

jobs=${JOBS:-$(nproc)}
cache=${KESTRUM_CACHE:-/var/cache/kestrum}
toolchain=$repo/cmake/mingw-w64.cmake
[ -f "$toolchain" ] || fail "the toolchain file $toolchain is missing"

# Debian's host tools (moc, uic, rcc) serve the cross build only when they are the same version.
scripts/deps.sh ninja-build g++-mingw-w64-x86-64-posix qt6-base-dev-tools xz-utils >&2
debver=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qtver=${debver%%+*}
prefix=$cache/qt-$qtver-mingw64

# Only what kestrum.exe uses (no image format plugins either), which keeps a build on two cores
# within CI's time. direct2d stays on: without it the Windows platform plugin misses the DirectWrite
# font database at link time. tabletevent must be off: the "+dfsg" source lacks src/3rdparty/wintab,
# which the Windows platform plugin needs with it. OpenGL must stay on: that plugin does not compile
# without it.
flags=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF
       -DQT_BUILD_TESTS=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
       -DFEATURE_concurrent=OFF
       -DFEATURE_testlib=OFF -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF
       -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
       -DFEATURE_tabletevent=OFF -DFEATURE_opengl=ON)
mingw=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
stamp="qt-base $debver; mingw-w64 g++ $mingw; ${flags[*]}"

if [ -f "$prefix/kestrum-stamp" ] && [ "$(cat "$prefix/kestrum-stamp")" = "$stamp" ]; then
    step "Qt $debver for MinGW is ready in $prefix"
    echo "$prefix"
    exit 0
fi

writable="set KESTRUM_CACHE to a writable folder"
mkdir -p "$cache" 2>/dev/null || fail "cannot create the cache folder $cache ($writable)"
[ -w "$cache" ] || fail "the cache folder $cache is not writable ($writable)"
free_mb=$(df -Pm "$cache" | awk 'NR == 2 { print $4 }')
[ "$free_mb" -ge 6000 ] || fail "only $free_mb MB free under $cache; the build needs about 6000 MB"

work=$cache/qt-$qtver-mingw64-build
rm -rf "$work" "$prefix"
mkdir -p "$work"

step "fetching the qt6-base $debver source"
if ! (cd "$work" && apt-get source --download-only "qt6-base=$debver" >download.log 2>&1); then
    if grep -q "must put some 'deb-src'" "$work/download.log"; then
        [ "$(id -u)" -eq 0 ] ||
            fail "apt has no source lines; run this script once as root, or add deb-src lines"
        # The same archives as the binary packages, in either of apt's two formats.
        if [ -f /etc/apt/sources.list.d/debian.sources ]; then
            step "adding deb-src lines for apt (/etc/apt/sources.list.d/kestrum-src.sources)"
            sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
                >/etc/apt/sources.list.d/kestrum-src.sources
        elif grep -q '^deb ' /etc/apt/sources.list 2>/dev/null; then
            step "adding deb-src lines for apt (/etc/apt/sources.list.d/kestrum-src.list)"
            sed -n 's/^deb /deb-src /p' /etc/apt/sources.list \
                >/etc/apt/sources.list.d/kestrum-src.list
        else
            fail "apt has no source lines, and no deb lines to copy them from"
        fi
        apt-get update -qq >&2 || fail "apt-get update failed after adding the source lines"
        (cd "$work" && apt-get source --download-only "qt6-base=$debver" >download.log 2>&1) ||
            fail "apt-get source qt6-base=$debver failed: $(tail -n 3 "$work/download.log")"
    else
        fail "apt-get source qt6-base=$debver failed: $(tail -n 3 "$work/download.log")"
    fi
fi

step "unpacking"
tarball=$(ls "$work"/qt6-base_*.orig.tar.xz 2>/dev/null | head -n 1)
[ -n "$tarball" ] || fail "the download holds no qt6-base_*.orig.tar.xz"
mkdir -p "$work/src"
tar -xJf "$tarball" -C "$work/src" --strip-components=1 || fail "cannot unpack $tarball"

# Qt's own toolchain file points back at this one: a copy in the cache, so that it stands alone.
mkdir -p "$prefix"
cp "$toolchain" "$prefix/mingw-w64.cmake"

step "configuring (log: $work/configure.log)"
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64.cmake" \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      -DCMAKE_INSTALL_PREFIX="$prefix" "${flags[@]}" >"$work/configure.log" 2>&1 ||
    fail "configure failed; the end of $work/configure.log:
$(grep -A3 -m5 'CMake Error\|ERROR' "$work/configure.log" || tail -n 20 "$work/configure.log")"

step "building with $jobs jobs (log: $work/build.log)"
# ninja's latest "[n/total]" every half minute is the progress.
ninja -C "$work/build" -j "$jobs" >"$work/build.log" 2>&1 </dev/null &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
    sleep 30
    progress=$(grep -o '^\[[0-9]*/[0-9]*\]' "$work/build.log" | tail -n 1 || true)
    [ -n "$progress" ] && step "built $progress"
done
wait "$pid" || fail "the build failed; the end of $work/build.log:
$(grep -B2 -A8 -m3 'FAILED\|error:' "$work/build.log" || tail -n 30 "$work/build.log")"

step "installing into $prefix"
ninja -C "$work/build" install >"$work/install.log" 2>&1 ||
    fail "install failed; see $work/install.log"
[ -f "$prefix/bin/Qt6Widgets.dll" ] && [ -f "$prefix/plugins/platforms/qwindows.dll" ] ||
    fail "the install lacks Qt6Widgets.dll or qwindows.dll"

# The licence texts go with the DLLs into the package; the source does not stay.
mkdir -p "$prefix/licenses/3rdparty"
cp -r "$work/src/LICENSES" "$prefix/licenses/"
for dir in "$work"/src/src/3rdparty/*/; do
    name=$(basename "$dir")
    mkdir -p "$prefix/licenses/3rdparty/$name"
    find "$dir" -maxdepth 1 -type f \( -name qt_attribution.json -o -iname '*licen[cs]e*' \
         -o -iname 'copying*' \) -exec cp -t "$prefix/licenses/3rdparty/$name" {} +
done
find "$prefix/licenses/3rdparty" -type d -empty -delete

echo "$stamp" >"$prefix/kestrum-stamp"
rm -rf "$work"
step "Qt $debver for MinGW is ready in $prefix"
echo "$prefix"
