#!/usr/bin/env bash
# CI: the install into a temporary prefix and its data checked with the desktop's own
# validators, then the Debian package built, checked by lintian, installed, run and removed.
# Needs root (or sudo without a password) for the package steps, and a built build/.
# Usage: scripts/check-install.sh     JOBS=N limits the builds' parallel jobs
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh desktop-file-utils appstream man-db lintian dpkg-dev
app_id=com.brindlemoor.Kestrum
failed=()
fail() {
    echo "check-install: FAILED: $*" >&2
    failed+=("$1")
}
# Runs a check; its output is shown only when it fails, or when it warns on standard error.
check() {
    local name=$1
    shift
    local out
    if ! out=$("$@" 2>&1); then
        printf '%s\n' "$out" >&2
        fail "$name"
    elif [ -n "$out" ]; then
        printf '%s: %s\n' "$name" "$out"
    fi
}

prefix=$(mktemp -d "${TMPDIR:-/tmp}/kestrum-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
if ! cmake --build build -j "${JOBS:-$(nproc)}" --target kestrum tracker-sim >/dev/null; then
    echo "check-install: FAILED: the build of kestrum and tracker-sim in build/" >&2
    exit 1
fi
cmake --install build --prefix "$prefix" >/dev/null || fail "cmake --install"

expected=(bin/kestrum bin/kestrum-tracker-sim
          share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml
          share/icons/hicolor/scalable/apps/$app_id.svg
          share/man/man1/kestrum.1 share/man/man1/kestrum-tracker-sim.1 share/doc/kestrum/README)
for size in 16 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
for file in "${expected[@]}"; do
    [ -f "$prefix/$file" ] || fail "installed file $file is missing"
done
for size in 16 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png
    [ -f "$png" ] || continue
    # The PNG header's width and height, big-endian at bytes 16 and 20.
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$width x $height" = "$size x $size" ] || fail "icon $size px is $width x $height"
done

version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/kestrum" --version | sed -n '1s/^Kestrum //p') || true
[ -n "$version" ] || fail "kestrum --version from the temporary prefix"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "the AppStream data has no release $version"
for page in kestrum kestrum-tracker-sim; do
    grep -q "^\.TH .* \"Kestrum $version\"" "$prefix/share/man/man1/$page.1" ||
        fail "the manual page $page.1 is not for Kestrum $version"
done
check desktop-file-validate desktop-file-validate "$prefix/share/applications/$app_id.desktop"
check "appstreamcli validate" appstreamcli validate --no-net \
    "$prefix/share/metainfo/$app_id.metainfo.xml"
for page in kestrum kestrum-tracker-sim; do
    # man says nothing on success; anything it says is a fault in the page.
    warnings=$(LC_ALL=C.UTF-8 man --warnings -l "$prefix/share/man/man1/$page.1" \
               2>&1 >/dev/null) || fail "man page $page.1 does not format"
    [ -z "$warnings" ] || { printf '%s\n' "$warnings" >&2; fail "man page $page.1 warns"; }
done

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi
}
if [ "$(id -u)" -ne 0 ] && ! sudo -n true 2>/dev/null; then
    fail "the package steps need root or sudo without a password"
elif dpkg-query -W -f='${Status}' kestrum 2>/dev/null | grep -q 'install ok installed'; then
    fail "kestrum is installed already: remove it (dpkg -r kestrum), this check installs its own"
elif ! package=$(scripts/package.sh | tail -n 1); then
    fail "scripts/package.sh"
else
    check lintian lintian --fail-on error "$package"
    if as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
           -o DPkg::Lock::Timeout=120 "./$package" >/dev/null; then
        installed=$(dpkg -L kestrum)
        for file in /usr/share/applications/$app_id.desktop \
                    /usr/share/icons/hicolor/48x48/apps/$app_id.png; do
            grep -qx "$file" <<<"$installed" || fail "the package does not install $file"
        done
        said=$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/kestrum --version) ||
            fail "the installed kestrum --version"
        [ "${said%%$'\n'*}" = "Kestrum $(dpkg-query -W -f='${Version}' kestrum)" ] ||
            fail "the installed kestrum --version says '${said%%$'\n'*}'"
        env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/kestrum --help >/dev/null ||
            fail "the installed kestrum --help"
        as_root dpkg -r kestrum >/dev/null || fail "dpkg -r kestrum"
        while read -r path; do
            [ -d "$path" ] || [ ! -e "$path" ] || fail "dpkg -r left $path behind"
        done <<<"$installed"
        [ ! -e /usr/share/doc/kestrum ] || fail "dpkg -r left /usr/share/doc/kestrum behind"
    else
        fail "apt-get install ./$package"
    fi
fi

if [ ${#failed[@]} -gt 0 ]; then
    echo "check-install: ${#failed[@]} check(s) failed: ${failed[*]}" >&2
    exit 1
fi
echo "check-install: the install, its data and the package are sound"
