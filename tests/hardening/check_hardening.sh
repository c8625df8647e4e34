#!/usr/bin/env bash
# Confirms that a built program carries the hardening of a release build: from
# the program itself where the linker leaves a mark, and from the build's
# compile commands for fortification, which shows in the program only where a
# checked call was needed.
set -euo pipefail

program="$1"
compile_commands="$2"
failures=0
check() {
    local what="$1"
    shift
    if "$@" >/dev/null 2>&1; then
        echo "ok: $what"
    else
        echo "MISSING: $what"
        failures=$((failures + 1))
    fi
}

headers="$(readelf -h "$program")"
dynamic="$(readelf -d "$program")"
segments="$(readelf -l "$program")"
symbols="$(readelf --dyn-syms -W "$program")"

check "position-independent executable" grep -q "Type:.*DYN" <<<"$headers"
check "full RELRO: read-only relocations" grep -q "GNU_RELRO" <<<"$segments"
check "full RELRO: immediate binding" grep -Eq "BIND_NOW|FLAGS_1.*NOW" <<<"$dynamic"
check "stack protector" grep -q "__stack_chk_fail" <<<"$symbols"
every_compile_has() {
    local flag="$1" total with
    total="$(grep -c '"command"' "$compile_commands")"
    with="$(grep '"command"' "$compile_commands" | grep -c -- "$flag" || true)"
    ((total > 0 && total == with))
}
check "every source compiled with _FORTIFY_SOURCE" every_compile_has "-D_FORTIFY_SOURCE=2"
check "every source compiled with the stack protector" every_compile_has "-fstack-protector-strong"

if ((failures > 0)); then
    echo "$failures hardening check(s) failed for $program"
    exit 1
fi
