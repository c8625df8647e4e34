#!/usr/bin/env bash
# Builds the fuzzers (fuzz preset) and runs each for a fixed time budget, from
# the committed seeds plus the built-in picture. Fails on any crash, leak,
# sanitizer report or timeout.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${NITEIRU_FUZZ_SECONDS:-60}"

cmake --preset fuzz -S "$root" >/dev/null
cmake --build --preset fuzz

# The built-in picture is a seed too, so that full-size blocks are mutated, and
# inputs may grow to twice its size.
picture="$root/resources/source_picture.blk"
work="$root/build-fuzz/corpus/picture_block"
mkdir -p "$work"
cp "$picture" "$work/built_in_picture"
max_len=$((2 * $(stat -c %s "$picture")))

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
"$root/build-fuzz/fuzz/picture_block_fuzzer" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
    -print_final_stats=1 -artifact_prefix="$root/build-fuzz/" \
    "$work" "$root/fuzz/corpus/picture_block" 2>&1 |
    grep -Ev '^#[0-9]+|^"|dictionary|^INFO' | tail -n 40
exit "${PIPESTATUS[0]}"
