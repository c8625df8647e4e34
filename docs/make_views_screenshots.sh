#!/usr/bin/env bash
# Makes docs/score_map.png and docs/template_tool_tip.png from the real
# program in a virtual X server: row 12 selected as the template with the
# default settings, the score map shown with Ctrl+M; then, the map hidden
# again, the pointer resting on the template's picture until its tool tip
# opens. Needs xvfb, xdotool and imagemagick, and a built program (scripts/run
# builds it).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/docs/lib/program_in_xvfb.sh"

start_program "${1:-$root/build/niteiru}" LC_ALL=C.UTF-8
select_row_12
DISPLAY="$display" xdotool key ctrl+m
sleep 1
save_shot "$root/docs/score_map.png"

DISPLAY="$display" xdotool key ctrl+m
DISPLAY="$display" xdotool mousemove --sync \
    $((x + NITEIRU_IMAGE2_LEFT + 20)) $((y + NITEIRU_IMAGE2_TOP + 20))
sleep 2
save_shot "$root/docs/template_tool_tip.png"
