#!/usr/bin/env bash
# Makes the pictures of the search at every offset from the real program in a
# virtual X server large enough for the main window and the search's windows
# side by side:
#   docs/search.png   the built-in picture, tile 0 the template, two passes on
#                     each side, the search shown with Ctrl+F: the tint, the
#                     ringed best offsets, the pointer's offset in its tool tip
#                     and the search's window;
#   docs/matches.png  coins.png from python3-skimage fitted whole, no pass, one coin
#                     the template (x 120, y 126, 46 by 46, typed in the
#                     second window), the correlation the measure and the
#                     threshold 0.59 with the most overlap 0.30 at start: every
#                     coin found once at no pass, boxed, counted, listed and charted.
#                     Skipped, with a word, where the picture is missing.
# Needs xvfb, xdotool and imagemagick, and a built program (scripts/run builds it).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/niteiru}"
coins=/usr/lib/python3/dist-packages/skimage/data/coins.png
source "$root/docs/lib/program_in_xvfb.sh"

keys() { DISPLAY="$display" xdotool key --delay 60 "$@"; }
focus() {
    DISPLAY="$display" xdotool windowfocus --sync "$1"
    sleep 0.5
}
# type_into TEXT: replaces the focused box's text and confirms it.
type_into() {
    keys ctrl+a
    DISPLAY="$display" xdotool type --delay 60 "$1"
    keys Return
}

SCREEN=1280x800 start_program "$program" LC_ALL=C.UTF-8
main="$window"
DISPLAY="$display" xdotool windowmove --sync "$main" 0 0
x=0 y=0
# A click on row 0, the template already, gives the list the focus.
DISPLAY="$display" xdotool mousemove --sync "$(list_x 20)" "$(row_y 0)" click 1
keys ctrl+f
search="$(window_named '^Search the whole picture$')"
sleep 2
# The pointer on the pane, where the template's middle lies at offset (83, 135).
DISPLAY="$display" xdotool mousemove --sync \
    $((NITEIRU_PANE_LEFT + 103)) $((NITEIRU_PANE_TOP + 155))
sleep 2
save_shot "$root/docs/search.png"
kill "$app" "$xvfb" 2>/dev/null || true
wait "$app" "$xvfb" 2>/dev/null || true

if [[ ! -r "$coins" ]]; then
    echo "no $coins (python3-skimage's data): docs/matches.png not made" >&2
    exit 0
fi
program_arguments=(--fit contain "$coins")
SCREEN=1280x800 start_program "$program" LC_ALL=C.UTF-8
main="$window"
DISPLAY="$display" xdotool windowmove --sync "$main" 0 0
x=0 y=0
# No smoothing, so that the coins' own gray levels are matched: the pass
# count's edit clicked and lowered from two with its Down key.
DISPLAY="$display" xdotool mousemove --sync \
    $((NITEIRU_EDIT_LEFT + 20)) $((NITEIRU_EDIT_TOP + 10)) click 1
keys Down Down
DISPLAY="$display" xdotool mousemove --sync "$(list_x 20)" "$(row_y 0)" click 1
keys ctrl+f
search="$(window_named '^Search the whole picture$')"
# "The template and its matches…" lies at the foot of the search's window, on the left.
eval "$(DISPLAY="$display" xdotool getwindowgeometry --shell "$search")"
DISPLAY="$display" xdotool mousemove --sync $((X + 60)) $((Y + HEIGHT - 18)) click 1
matches="$(window_named '^The template and its matches$')"
# Beside the main window, the search's first window out of the picture's way.
DISPLAY="$display" xdotool windowmove --sync "$search" 1100 0
DISPLAY="$display" xdotool windowmove --sync "$matches" "$width" 0
focus "$matches"
# The focus starts in the template's x; Tab walks on to y, the width, the
# height, "Use the selected tile", the measure, the threshold's slider and its box.
type_into 120
keys Tab
type_into 126
keys Tab
type_into 46
keys Tab
type_into 46
keys Tab Tab
keys c
keys Tab Tab
type_into 0.59
sleep 3
# The pointer off the picture, so that no tool tip covers the boxes.
DISPLAY="$display" xdotool mousemove --sync 600 790
sleep 1
save_windows "$root/docs/matches.png" "$main" "$matches"
