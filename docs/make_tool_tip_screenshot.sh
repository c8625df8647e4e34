#!/usr/bin/env bash
# Makes docs/tool_tip.png from the real program in a virtual X server: row 12
# selected as the template with the default settings, then the pointer resting
# on row 9 until its tool tip opens, cut from the screen together with the window.
# Needs xvfb, xdotool and imagemagick, and a built program (scripts/run builds it).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/docs/lib/program_in_xvfb.sh"

start_program "${1:-$root/build/niteiru}" LC_ALL=C.UTF-8

# Row 12 becomes the template, as in docs/screenshot.png, which leaves rows 3 to
# 13 in view; row 9 is then the sixth.
select_row_12
DISPLAY="$display" xdotool mousemove --sync "$(list_x 120)" "$(row_y 6)"
sleep 2

save_shot "$root/docs/tool_tip.png"
