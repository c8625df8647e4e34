#!/usr/bin/env bash
# Usage: reproducible_test.sh SOURCE_DIR BUILD_DIR
# Makes the .deb twice from the same source: from the build the tests run in
# (BUILD_DIR, a folder of the source), and from a copy of the source in a
# fresh folder of another name, a little later, with neither the tests nor the
# benchmarks; and checks that the two are the same bytes.
# Nothing is set for the builds: the project itself has to fix every time and
# keep every path out, and what else is built beside the program changes
# nothing in it. Nothing here changes the machine.
set -euo pipefail

source_dir="$(cd "$1" && pwd)"
build_dir="$(cd "$2" && pwd)"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Whatever time the caller's environment names is not the project's doing.
unset SOURCE_DATE_EPOCH

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Runs a command with its output in a log, shown only when it fails.
quietly() {
    local log="$work/log"
    "$@" >"$log" 2>&1 || {
        cat "$log" >&2
        fail "$*"
    }
}

# Makes the package of the tests' own build in $work/$1 and prints its path.
package_of_build() {
    local folder="$work/$1"
    mkdir "$folder"
    quietly cmake --build "$build_dir" --target niteiru niteiru_data
    (cd "$folder" && quietly cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$folder")
    local debs=("$folder"/niteiru_*.deb)
    [[ -f "${debs[0]}" ]] || fail "cpack made no niteiru_*.deb in $folder"
    echo "${debs[0]}"
}

# Makes the package in a fresh copy of the source in $work/$1, built in its
# own build folder as the README builds it, and prints its path. The copy
# holds what the source holds now, its history and uncommitted changes too,
# but no build.
make_package() {
    local tree="$work/$1/tree"
    mkdir -p "$tree"
    (cd "$source_dir" && tar -cf - --exclude='./build' --exclude='./build-*' .) |
        (cd "$tree" && tar -xf -)
    quietly cmake -S "$tree" -B "$tree/build" --preset default \
        -DNITEIRU_BUILD_TESTS=OFF -DNITEIRU_BUILD_BENCHMARKS=OFF
    quietly cmake --build "$tree/build" --target niteiru niteiru_data
    (cd "$tree/build" && quietly cpack -G DEB)
    local debs=("$tree"/build/niteiru_*.deb)
    [[ -f "${debs[0]}" ]] || fail "cpack made no niteiru_*.deb in $tree/build"
    echo "${debs[0]}"
}

# Each member's listing and content, unpacked, to say where two packages differ.
show_differences() {
    local name
    for name in first second; do
        ar tv "$1" >"$work/$name.ar"
        dpkg-deb --ctrl-tarfile "$1" | tar -tv --full-time >"$work/$name.control"
        dpkg-deb --fsys-tarfile "$1" | tar -tv --full-time >"$work/$name.data"
        dpkg-deb --raw-extract "$1" "$work/$name.tree"
        shift
    done
    echo "== the archive's members (ar)"
    diff "$work/first.ar" "$work/second.ar" || true
    echo "== control.tar: names, owners, modes and times"
    diff "$work/first.control" "$work/second.control" || true
    echo "== data.tar: names, owners, modes and times"
    diff "$work/first.data" "$work/second.data" || true
    echo "== files whose content differs"
    diff -rq "$work/first.tree" "$work/second.tree" || true
}

dpkg_state() {
    md5sum /var/lib/dpkg/status
    dpkg-query -W -f='${Package} ${Version} ${Status}\n' | md5sum
}
state_before="$(dpkg_state)"

echo "== the package of the tests' build, and of a fresh build in another folder"
first="$(package_of_build first)"
# A second of the clock would show in any time stamp taken from it.
sleep 2
second="$(make_package second-of-two)"
if ! cmp "$first" "$second"; then
    show_differences "$first" "$second"
    fail "the two packages differ"
fi
echo "the same bytes: $(sha256sum "$first" | cut -d' ' -f1)  $(basename "$first")"

echo "== the archive lists its files in order"
listed="$(dpkg-deb --fsys-tarfile "$first" | tar -t)"
[[ "$listed" == "$(LC_ALL=C sort <<<"$listed")" ]] || fail "data.tar is not sorted: $listed"

if commit_time="$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null)"; then
    echo "== every file is dated by the last commit"
    stamp="$(date -u -d "@$commit_time" '+%Y-%m-%d %H:%M:%S')"
    dated="$(dpkg-deb --fsys-tarfile "$first" | TZ=UTC tar -tv --full-time)"
    others="$(grep -vF " $stamp " <<<"$dated" || true)"
    [[ -z "$others" ]] || fail "not dated $stamp: $others"
fi

[[ "$(dpkg_state)" == "$state_before" ]] || fail "the package database changed during the test"

echo "reproducible package test passed"
