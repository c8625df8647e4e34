#!/usr/bin/env bash
# Makes docs/screenshot.png from the real program in a virtual X server:
# row 12, a cell of the grid, selected as the template, the default settings otherwise.
# Needs xvfb, xdotool and imagemagick, and a built program (scripts/run builds it).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/docs/lib/program_in_xvfb.sh"

start_program "${1:-$root/build/niteiru}"
select_row_12
sleep 1

DISPLAY="$display" import -window "$window" "$root/docs/screenshot.png"
echo "wrote $root/docs/screenshot.png"
