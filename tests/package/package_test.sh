#!/usr/bin/env bash
# Usage: package_test.sh SOURCE_DIR BUILD_DIR
# Makes the .deb from a built tree, validates the desktop entry, the AppStream
# metadata and the package, installs it with apt-get, checks what it put in
# place and removes it again, also when a check fails.
set -euo pipefail

source_dir="$1"
build_dir="$(cd "$2" && pwd)"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

sudo=()
if ((EUID != 0)); then
    if ! sudo -n true 2>/dev/null; then
        echo "SKIP: installing a package needs root or password-less sudo"
        exit 77
    fi
    sudo=(sudo -n)
fi

echo "== validating the desktop entry and the metadata"
desktop-file-validate "$source_dir/data/niteiru.desktop"
appstreamcli validate --no-net "$source_dir/data/niteiru.metainfo.xml"

echo "== building the package"
cmake --build "$build_dir" --target niteiru niteiru_data
work="$(mktemp -d)"
installed=0
cleanup() {
    if ((installed)); then
        echo "== removing the package"
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -qq \
            -o DPkg::Lock::Timeout=120 niteiru >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
(cd "$work" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work" >/dev/null)

debs=("$work"/niteiru_*.deb)
((${#debs[@]} == 1)) && [[ -f "${debs[0]}" ]] || fail "expected one niteiru_*.deb, got: ${debs[*]}"
deb="${debs[0]}"
echo "built $(basename "$deb")"

depends="$(dpkg-deb --field "$deb" Depends)"
echo "Depends: $depends"
for needed in fonts-liberation2 fonts-ipafont-gothic qt6-qpa-plugins libqt6widgets6 libc6; do
    [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed"
done

echo "== lintian"
lintian --fail-on error --tag-display-limit 0 "$deb"

echo "== installing"
installed=1
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq \
    -o DPkg::Lock::Timeout=120 "$deb" >/dev/null

command -v niteiru >/dev/null || fail "niteiru is not on the PATH"
dpkg-query -S /usr/bin/niteiru | grep -q '^niteiru:' || fail "/usr/bin/niteiru is not from the package"
file -L /usr/bin/niteiru | grep -q ', stripped' || fail "the installed program is not stripped"
if ldd /usr/bin/niteiru | grep -q 'not found'; then
    fail "the installed program misses libraries: $(ldd /usr/bin/niteiru | grep 'not found')"
fi
for path in \
    /usr/share/applications/niteiru.desktop \
    /usr/share/icons/hicolor/scalable/apps/niteiru.svg \
    /usr/share/icons/hicolor/48x48/apps/niteiru.png \
    /usr/share/metainfo/niteiru.metainfo.xml \
    /usr/share/man/man1/niteiru.1.gz \
    /usr/share/doc/niteiru/copyright; do
    [[ -s "$path" ]] || fail "missing $path"
done
desktop-file-validate /usr/share/applications/niteiru.desktop
file /usr/share/icons/hicolor/48x48/apps/niteiru.png | grep -q 'PNG image data, 48 x 48' \
    || fail "the 48-pixel icon is not a 48x48 PNG"

echo "package test passed"
