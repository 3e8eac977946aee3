#!/usr/bin/env bash
# Builds kestrum.exe with the cached Qt for MinGW and packs it, with what it needs to run, in a zip.
# Usage: scripts/package-windows.sh     JOBS=N limits the builds' parallel jobs (default: one a core)
# Builds Qt first when the cache lacks it (scripts/qt-mingw.sh). Prints the zip's path on standard
# output (build-win64/kestrum-<version>-win64.zip, one folder of that name inside), the progress on
# standard error.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc)}
scripts/deps.sh zip librsvg2-bin icoutils binutils-mingw-w64-x86-64 >&2
qt=$(scripts/qt-mingw.sh)
version=$(sed -n 's/^project(Kestrum VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || {
    echo "package-windows: no version in CMakeLists.txt's project()" >&2
    exit 1
}

build=build-win64
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DKESTRUM_WITH_APP=ON -DKESTRUM_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs" --target kestrum >&2

name=kestrum-$version-win64
stage=$build/package/$name
rm -rf "$build/package" "$build/$name.zip"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/LICENSES/Qt/3rdparty" "$stage/LICENSES/MinGW"

# Symbols and debug sections are most of the DLLs' size (libstdc++: 23 MB, 2 MB stripped), and
# no user needs them.
binary() { x86_64-w64-mingw32-strip --strip-unneeded -o "$stage/$2" "$1"; }
binary "$build/src/app/kestrum.exe" kestrum.exe
for lib in Qt6Core Qt6Gui Qt6Widgets; do
    binary "$qt/bin/$lib.dll" "$lib.dll"
done
binary "$qt/plugins/platforms/qwindows.dll" platforms/qwindows.dll
binary "$qt/plugins/styles/qwindowsvistastyle.dll" styles/qwindowsvistastyle.dll
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    path=$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")
    [ -f "$path" ] || { echo "package-windows: MinGW's $dll is not installed" >&2; exit 1; }
    binary "$path" "$dll"
done

# Qt is LGPL-3 (which builds on the GPL-3's text) with the notices of the code it carries inside
# Core, Gui and Widgets; the GCC runtime is GPL-3 with the runtime library exception; winpthreads
# asks for its notice in binary copies.
cp "$qt"/licenses/LICENSES/{LGPL-3.0-only,GPL-3.0-only}.txt "$stage/LICENSES/Qt/"
for part in blake2 double-conversion easing freetype harfbuzz-ng icc libpng md4 md4c md5 pcre2 \
            pixman rfc6234 sha1 sha3 tinycbor zlib; do
    cp -r "$qt/licenses/3rdparty/$part" "$stage/LICENSES/Qt/3rdparty/"
done
cp /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright \
   "$stage/LICENSES/MinGW/gcc-runtime-libraries.txt"
cp /usr/share/common-licenses/GPL-3 "$stage/LICENSES/MinGW/GPL-3.0.txt"
# Kestrum itself: GPL-3.0-or-later, its text beside Qt's.
mkdir -p "$stage/LICENSES/Kestrum"
cp COPYING "$stage/LICENSES/Kestrum/COPYING.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/LICENSES/MinGW/mingw-w64-winpthreads.txt"

qtsource=$(cut -d';' -f1 "$qt/kestrum-stamp")
sed -e "s/@VERSION@/$version/" -e "s/@QT_SOURCE@/${qtsource#qt-base }/" src/app/windows/README.txt |
    sed 's/$/\r/' >"$stage/README.txt" # CR LF, so that every Notepad shows the lines

(cd "$build/package" && zip -qrX "../$name.zip" "$name")
echo "$PWD/$build/$name.zip"
