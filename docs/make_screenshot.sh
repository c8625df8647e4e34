#!/usr/bin/env bash
# Makes docs/screenshot.png from the real program in a virtual X server:
# row 12, a cell of the grid, selected as the template, the default settings otherwise.
# Needs xvfb, xdotool and imagemagick, and a built program (scripts/run builds it).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/niteiru}"
display=":$((90 + RANDOM % 100))"

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp &
xvfb=$!
trap 'kill "${app:-}" "$xvfb" 2>/dev/null || true' EXIT
sleep 1

DISPLAY="$display" DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb "$program" &
app=$!
window="$(DISPLAY="$display" xdotool search --sync --pid "$app" | head -n 1)"
sleep 1

# Focus the list with a click, then walk to row 12 with the keyboard.
read -r x y < <(DISPLAY="$display" xdotool getwindowgeometry "$window" |
    awk '/Position/ { split($2, p, ","); print p[1], p[2] }')
list_x=$((x + 374 + 20))
DISPLAY="$display" xdotool mousemove --sync "$list_x" $((y + 20 + 22)) click 1
DISPLAY="$display" xdotool key Home
DISPLAY="$display" xdotool key --repeat 12 Down
sleep 1

DISPLAY="$display" import -window "$window" "$root/docs/screenshot.png"
echo "wrote $root/docs/screenshot.png"
