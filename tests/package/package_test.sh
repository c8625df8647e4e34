#!/usr/bin/env bash
# Usage: package_test.sh SOURCE_DIR BUILD_DIR
# Makes the .deb from a built tree and checks it without installing it: its
# fields and dependencies, whether apt could resolve them (a simulation),
# lintian, and its content unpacked into a temporary folder. Nothing here
# changes the machine's installed packages; the test checks that too.
set -euo pipefail

source_dir="$1"
build_dir="$(cd "$2" && pwd)"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# What the package database says now: compared at the end.
dpkg_state() {
    md5sum /var/lib/dpkg/status
    dpkg-query -W -f='${Package} ${Version} ${Status}\n' | md5sum
}
state_before="$(dpkg_state)"

echo "== building the package"
cmake --build "$build_dir" --target niteiru niteiru_data
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work" >/dev/null)

debs=("$work"/niteiru_*.deb)
((${#debs[@]} == 1)) && [[ -f "${debs[0]}" ]] || fail "expected one niteiru_*.deb, got: ${debs[*]}"
deb="${debs[0]}"
echo "built $(basename "$deb")"

echo "== fields"
dpkg-deb --info "$deb"
field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == niteiru ]] || fail "Package is $(field Package)"
[[ "$(field Architecture)" == "$(dpkg --print-architecture)" ]] || fail "Architecture is $(field Architecture)"
[[ "$(field Section)" == education ]] || fail "Section is $(field Section)"
[[ -n "$(field Maintainer)" && -n "$(field Description)" ]] || fail "no Maintainer or Description"
depends="$(field Depends)"
recommends="$(field Recommends)"
# One name of a comma-separated relation list, with or without a version.
lists() { [[ ", $1," =~ ,\ $2[\ ,] ]]; }
for needed in fonts-liberation2 fonts-ipafont-gothic libqt6widgets6 libqt6gui6 libc6; do
    lists "$depends" "$needed" || fail "Depends lacks $needed: $depends"
done
# The X11 plugin comes with libqt6gui6; qt6-qpa-plugins holds none the program uses.
! lists "$depends" qt6-qpa-plugins || fail "Depends names qt6-qpa-plugins: $depends"
for wanted in qt6-wayland qt6-image-formats-plugins qt6-translations-l10n; do
    lists "$recommends" "$wanted" || fail "Recommends lacks $wanted: $recommends"
done

echo "== whether apt could install it (simulation)"
# -s only prints what would be done; the empty cache paths keep apt's package
# cache in memory, so that not even /var/cache/apt is written.
apt_log="$work/apt.log"
if ! apt-get install --simulate --reinstall -o Debug::NoLocking=true \
    -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= "$deb" >"$apt_log" 2>&1; then
    cat "$apt_log" >&2
    fail "apt cannot resolve the package's dependencies"
fi
grep -q '^Inst niteiru ' "$apt_log" || { cat "$apt_log" >&2; fail "apt would not install niteiru"; }

echo "== lintian"
lintian --fail-on error --tag-display-limit 0 "$deb"

echo "== content"
root="$work/root"
dpkg-deb --extract "$deb" "$root"
dpkg-deb --contents "$deb" | awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' \
    || fail "files not owned by root"
for path in \
    usr/bin/niteiru \
    usr/share/applications/niteiru.desktop \
    usr/share/icons/hicolor/scalable/apps/niteiru.svg \
    usr/share/icons/hicolor/48x48/apps/niteiru.png \
    usr/share/metainfo/niteiru.metainfo.xml \
    usr/share/man/man1/niteiru.1.gz \
    usr/share/doc/niteiru/copyright \
    usr/share/doc/niteiru/changelog.gz; do
    [[ -s "$root/$path" ]] || fail "the package lacks /$path"
done

program="$root/usr/bin/niteiru"
[[ -x "$program" ]] || fail "/usr/bin/niteiru is not executable"
file "$program" | grep -q ', stripped' || fail "the program is not stripped"
if ldd "$program" | grep -q 'not found'; then
    fail "the program misses libraries: $(ldd "$program" | grep 'not found')"
fi

desktop="$root/usr/share/applications/niteiru.desktop"
desktop-file-validate "$desktop"
exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
[[ -x "$root/usr/bin/$exec_name" ]] || fail "the desktop entry runs $exec_name, which the package lacks"
# A file manager's "Open With" hands the entry one picture file.
grep -qx 'Exec=niteiru %f' "$desktop" || fail "the desktop entry does not take a file: $(grep '^Exec=' "$desktop")"
for type in image/png image/jpeg image/bmp image/gif image/x-portable-graymap; do
    grep -q "^MimeType=.*$type;" "$desktop" || fail "the desktop entry does not list $type"
    grep -q "<mediatype>$type</mediatype>" "$root/usr/share/metainfo/niteiru.metainfo.xml" \
        || fail "the metainfo does not say it opens $type"
done
icon_name="$(sed -n 's/^Icon=//p' "$desktop")"
[[ -s "$root/usr/share/icons/hicolor/scalable/apps/$icon_name.svg" ]] \
    || fail "the desktop entry's icon $icon_name is not in the package"
file "$root/usr/share/icons/hicolor/48x48/apps/niteiru.png" | grep -q 'PNG image data, 48 x 48' \
    || fail "the 48-pixel icon is not a 48x48 PNG"
file "$root/usr/share/icons/hicolor/scalable/apps/niteiru.svg" | grep -q 'SVG' \
    || fail "the scalable icon is not an SVG picture"

appstreamcli validate --no-net "$root/usr/share/metainfo/niteiru.metainfo.xml"
grep -q '<launchable type="desktop-id">niteiru.desktop</launchable>' \
    "$root/usr/share/metainfo/niteiru.metainfo.xml" \
    || fail "the metainfo does not launch niteiru.desktop"

manual="$root/usr/share/man/man1/niteiru.1.gz"
man_warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>&1 >/dev/null)"
[[ -z "$man_warnings" ]] || fail "the manual page has errors: $man_warnings"
LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$manual" 2>/dev/null | grep -q '^NAME' \
    || fail "the manual page shows no NAME section"

echo "== the machine's packages are as they were"
[[ "$(dpkg_state)" == "$state_before" ]] || fail "the package database changed during the test"

echo "package test passed"
