#!/usr/bin/env bash
# Builds the fuzzers (fuzz preset) and runs each for its share of a fixed time
# budget of processor time (NITEIRU_FUZZ_SECONDS, 90 by default, split evenly),
# both at once, from the committed seeds. Fails on any crash, leak, sanitizer
# report or timeout.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${NITEIRU_FUZZ_SECONDS:-90}"
share=$(((seconds + 1) / 2))

cmake --preset fuzz -S "$root" >/dev/null
cmake --build --preset fuzz

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# run_fuzzer NAME MAX_LEN CORPUS...: the fuzzer for its share of the budget,
# its new inputs kept in the first corpus folder.
run_fuzzer() {
    local name="$1" max_len="$2"
    shift 2
    echo "== $name, $share seconds"
    "$root/build-fuzz/fuzz/$name" \
        -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
        -print_final_stats=1 -artifact_prefix="$root/build-fuzz/" \
        "$@" 2>&1 |
        grep -Ev '^#[0-9]+|^"|dictionary|^INFO|^libpng' | tail -n 40
    return "${PIPESTATUS[0]}"
}

# The built-in picture is a seed too, so that full-size blocks are mutated, and
# inputs may grow to twice its size.
picture="$root/resources/source_picture.blk"
blocks="$root/build-fuzz/corpus/picture_block"
mkdir -p "$blocks"
cp "$picture" "$blocks/built_in_picture"
# Picture files of every format Qt reads, from a few hundred bytes up; what a
# decoder makes of a few kilobytes can be a large picture already.
files="$root/build-fuzz/corpus/picture_fitting"
mkdir -p "$files"

# The two run side by side, each on a core of its own where there are two,
# and each says what it found once both are done.
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
run_fuzzer picture_block_fuzzer $((2 * $(stat -c %s "$picture"))) \
    "$blocks" "$root/fuzz/corpus/picture_block" >"$logs/block" 2>&1 &
block=$!
run_fuzzer picture_fitting_fuzzer 16384 \
    "$files" "$root/fuzz/corpus/picture_fitting" >"$logs/fitting" 2>&1 &
fitting=$!
status=0
wait "$block" || status=1
wait "$fitting" || status=1
cat "$logs/block" "$logs/fitting"
exit "$status"
