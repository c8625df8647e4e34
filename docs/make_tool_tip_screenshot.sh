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

# Everything the program shows, the window and the tool tip wherever it
# opened: the smallest rectangle round all of its windows on screen.
left=$x top=$y right=$((x + width)) bottom=$((y + height))
for shown in $(DISPLAY="$display" xdotool search --onlyvisible --pid "$app"); do
    eval "$(DISPLAY="$display" xdotool getwindowgeometry --shell "$shown")"
    left=$((X < left ? X : left)) top=$((Y < top ? Y : top))
    right=$((X + WIDTH > right ? X + WIDTH : right))
    bottom=$((Y + HEIGHT > bottom ? Y + HEIGHT : bottom))
done
DISPLAY="$display" import -window root \
    -crop "$((right - left))x$((bottom - top))+${left}+${top}" +repage "$root/docs/tool_tip.png"
echo "wrote $root/docs/tool_tip.png"
