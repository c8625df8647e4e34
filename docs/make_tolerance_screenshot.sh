#!/usr/bin/env bash
# Makes docs/tolerance.png from the real program in a virtual X server: row
# 40 selected as the template at the default two passes, the search on with
# Ctrl+F, its "Tolerance chart…" reached with the keyboard, the rotation
# chosen as the disturbance swept, and the chart once the sweep is done. Needs
# xvfb, xdotool and imagemagick, and a built program (scripts/run builds it).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/docs/lib/program_in_xvfb.sh"

SCREEN=1280x1024 start_program "${1:-$root/build/niteiru}" LC_ALL=C.UTF-8
DISPLAY="$display" xdotool mousemove --sync "$(list_x 20)" "$(row_y 0)" click 1
DISPLAY="$display" xdotool key Home
DISPLAY="$display" xdotool key --repeat 40 Down
DISPLAY="$display" xdotool key ctrl+f
search="$(window_named '^Search the whole picture$')"
DISPLAY="$display" xdotool windowfocus --sync "$search"
# From the brightness, past the noise, the contrast, the rotation and the
# scale, to the button.
DISPLAY="$display" xdotool key --repeat 5 Tab space
chart="$(window_named '^Tolerance of the measures$')"
DISPLAY="$display" xdotool windowfocus --sync "$chart"
# The disturbance's box has the focus; the rotation follows the contrast.
DISPLAY="$display" xdotool key Down
# 41 searches of every measure.
sleep 15
save_windows "$root/docs/tolerance.png" "$chart"
