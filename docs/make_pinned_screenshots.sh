#!/usr/bin/env bash
# Makes the pictures of the pinned views and of every tile across the passes
# from the real program in a virtual X server, each window moved to the
# screen's top left corner and the main window out of its way:
#   docs/template_probe.png  template 0, one pass, the template's view pinned
#                          with P from its tool tip, probing column 5, row 2:
#                          the README's worked example;
#   docs/pinned_views.png  two passes, row 12 the template, rows 9 and 13
#                          pinned from their tool tips with P, one above the
#                          other, each probing pixel (20, 20);
#   docs/every_tile.png    the chart opened with A from the template's tool
#                          tip, tile 7's line drawn strongly.
# Needs xvfb, xdotool and imagemagick, and a built program (scripts/run builds it).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/docs/lib/program_in_xvfb.sh"

SCREEN=1600x1000 start_program "${1:-$root/build/niteiru}" LC_ALL=C.UTF-8
main="$(DISPLAY="$display" xdotool search --onlyvisible --pid "$app" | head -n 1)"
keys() { DISPLAY="$display" xdotool key --delay 60 "$@"; }
focus() {
    DISPLAY="$display" xdotool windowfocus --sync "$1"
    sleep 0.5
}
# pin TOOL_TIP_KEYS... PATTERN: opens a tool tip with the keys, pins it with
# P and prints the pinned window, found by its title.
pin() {
    local pattern="${*: -1}"
    keys "${@:1:$#-1}"
    sleep 1
    keys p
    window_named "$pattern"
}
# probe WINDOW: the probe from the top left pixel to (20, 20) with the keys.
probe() {
    focus "$1"
    keys Right
    DISPLAY="$display" xdotool key --delay 30 --repeat 20 Right
    DISPLAY="$display" xdotool key --delay 30 --repeat 20 Down
}

# pass_arrow up|down: a click on the pass count's arrow, which steps it by one.
pass_arrow() {
    local half=$((NITEIRU_UP_DOWN_HEIGHT / 4))
    local arrow_y=$((y + NITEIRU_UP_DOWN_TOP + half))
    [ "$1" = down ] && arrow_y=$((y + NITEIRU_UP_DOWN_TOP + NITEIRU_UP_DOWN_HEIGHT - half))
    DISPLAY="$display" xdotool mousemove --sync \
        $((x + NITEIRU_UP_DOWN_LEFT + NITEIRU_UP_DOWN_WIDTH / 2)) "$arrow_y" click 1
    sleep 1
}

# The main window out of the way, in the bottom right corner, where a click
# on row 0, the template already, gives the list the focus; the pass count's
# down arrow lowers it to one pass.
x=900 y=480
DISPLAY="$display" xdotool windowmove --sync "$main" "$x" "$y"
DISPLAY="$display" xdotool mousemove --sync "$(list_x 20)" "$(row_y 0)" click 1
pass_arrow down
DISPLAY="$display" xdotool mousemove --sync "$(list_x 20)" "$(row_y 0)" click 1
sleep 1
templ="$(pin ctrl+shift+F1 '^Template, tile 0$')"
DISPLAY="$display" xdotool windowmove --sync "$templ" 0 0
focus "$templ"
keys Right Right Right Right Right Right Down Down
sleep 1
save_windows "$root/docs/template_probe.png" "$templ"
DISPLAY="$display" xdotool windowunmap "$templ"

# Two passes again, and row 12 the template.
focus "$main"
pass_arrow up
select_row_12
first="$(pin ctrl+F1 Up Up Up '^Tile 9, ')"
DISPLAY="$display" xdotool windowmove --sync "$first" 0 0
focus "$main"
second="$(pin ctrl+F1 Down '^Tile 13, ')"
eval "$(DISPLAY="$display" xdotool getwindowgeometry --shell "$first")"
DISPLAY="$display" xdotool windowmove --sync "$second" 0 "$HEIGHT"
probe "$first"
probe "$second"
sleep 1
save_windows "$root/docs/pinned_views.png" "$first" "$second"
DISPLAY="$display" xdotool windowunmap "$first" windowunmap "$second"

focus "$main"
keys ctrl+shift+F1
sleep 1
keys a
chart="$(window_named '^Every tile across the passes$')"
DISPLAY="$display" xdotool windowmove --sync "$chart" 0 0
focus "$chart"
DISPLAY="$display" xdotool key --delay 30 --repeat 8 Down
sleep 1
save_windows "$root/docs/every_tile.png" "$chart"
