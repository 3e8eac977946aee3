#!/usr/bin/env bash
# Builds the Debian package build-package/kestrum_<version>_<arch>.deb with Debian's own tools:
# a release build with Debian's hardening flags, installed into a staging tree, stripped,
# with the dependencies dpkg-shlibdeps finds in the binaries.
# Usage: scripts/package.sh     prints the package's path on its last line; JOBS=N limits the
#                               build's parallel jobs (default: one per core)
set -euo pipefail
cd "$(dirname "$0")/.."
umask 022

scripts/deps.sh dpkg-dev binutils

dir=build-package
work=$dir/deb
stage=$work/debian/kestrum
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Timestamps in the package come from the changelog, so that a rebuild gives the same bytes.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/debian/changelog -S Timestamp)
export SOURCE_DATE_EPOCH

cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DKESTRUM_WERROR=ON \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target kestrum tracker-sim

version=$("$dir/src/app/kestrum" --version | sed -n '1s/^Kestrum //p')
changelog_version=$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)
if [ "$version" != "$changelog_version" ]; then
    echo "package: the program says version '$version', packaging/debian/changelog" \
         "'$changelog_version'; add a changelog entry" >&2
    exit 1
fi
architecture=$(dpkg --print-architecture)

rm -rf "$work"
DESTDIR="$PWD/$stage" cmake --install "$dir" >/dev/null
doc=$stage/usr/share/doc/kestrum
install -m 0644 packaging/debian/copyright "$doc/copyright"
# A native package: the Debian changelog is the only one, so it takes the plain name.
gzip -9n <packaging/debian/changelog >"$doc/changelog.gz"
gzip -9n "$stage"/usr/share/man/man1/*.1
# As dh_strip does it.
strip --remove-section=.comment --remove-section=.note --strip-unneeded "$stage"/usr/bin/*
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage"/usr/bin/*

# dpkg-shlibdeps reads the source package's control file, a minimal one will do, and finds the
# package's root by its DEBIAN folder.
mkdir -m 0755 "$stage/DEBIAN"
printf 'Source: kestrum\n\nPackage: kestrum\nArchitecture: any\n' >"$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O debian/kestrum/usr/bin/* | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "package: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

sed -e "s/@VERSION@/$version/" -e "s/@ARCHITECTURE@/$architecture/" \
    -e "s/@INSTALLED_SIZE@/$(du -sk --exclude=DEBIAN "$stage" | cut -f1)/" \
    -e "s/@DEPENDS@/$depends/" packaging/debian/control.in >"$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) \
    >"$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

package=$dir/kestrum_${version}_${architecture}.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$package" >/dev/null
echo "$package"
