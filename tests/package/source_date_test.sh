#!/usr/bin/env bash
# Usage: source_date_test.sh SOURCE_DIR
# A build folder follows the source's time: in a copy of the source with a
# history of its own, configured after one commit, the next build after
# another commit takes the new commit's time for its time stamps, as a fresh
# build of that source does. Nothing here changes the machine.
set -euo pipefail

source_dir="$(cd "$1" && pwd)"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

unset SOURCE_DATE_EPOCH
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
mkdir "$tree"
(cd "$source_dir" && tar -cf - --exclude='./build' --exclude='./build-*' --exclude='./.git' .) |
    (cd "$tree" && tar -xf -)

# The copy's own history, with no configuration of the user's or the machine's.
git_here() {
    (cd "$tree" && HOME="$work" GIT_CONFIG_NOSYSTEM=1 git -c user.name=builder \
        -c user.email=builder@example.org "$@")
}
first=1000000000
second=1100000000
git_here init -q
git_here add -A
GIT_COMMITTER_DATE="@$first" GIT_AUTHOR_DATE="@$first" git_here commit -q -m first

configured="$(cmake -S "$tree" -B "$tree/build" --preset default \
    -DNITEIRU_BUILD_TESTS=OFF -DNITEIRU_BUILD_BENCHMARKS=OFF 2>&1)" ||
    fail "the copy does not configure: $configured"
grep -q "SOURCE_DATE_EPOCH=$first\$" <<<"$configured" ||
    fail "the first configuration does not take the first commit's time: $configured"

GIT_COMMITTER_DATE="@$second" GIT_AUTHOR_DATE="@$second" \
    git_here commit -q --allow-empty -m second
# The build file itself, the least a build makes: it is made again when the
# configuration is out of date.
built="$(cmake --build "$tree/build" --target build.ninja 2>&1)" ||
    fail "the copy does not build: $built"
grep -q "SOURCE_DATE_EPOCH=$second\$" <<<"$built" ||
    fail "the build after the second commit does not take its time: $built"
echo "the build follows the commit's time"
