#!/usr/bin/env bash
# Makes docs/tool_tip.png from the real program in a virtual X server: row 12
# selected as the template with the default settings, then the pointer resting
# on row 9 until its tool tip opens, cut from the screen together with the window.
# Needs xvfb, xdotool and imagemagick, and a built program (scripts/run builds it).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/niteiru}"
display=":$((90 + RANDOM % 100))"

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp &
xvfb=$!
trap 'kill "${app:-}" "$xvfb" 2>/dev/null || true' EXIT
sleep 1

DISPLAY="$display" LC_ALL=C.UTF-8 DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb \
    "$program" &
app=$!
window="$(DISPLAY="$display" xdotool search --sync --pid "$app" | head -n 1)"
sleep 1

read -r x y < <(DISPLAY="$display" xdotool getwindowgeometry "$window" |
    awk '/Position/ { split($2, p, ","); print p[1], p[2] }')
read -r width height < <(DISPLAY="$display" xdotool getwindowgeometry "$window" |
    awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }')

# Row 12 becomes the template, as in docs/screenshot.png, which leaves rows 3 to
# 13 in view; row 9 is then the sixth.
DISPLAY="$display" xdotool mousemove --sync $((x + 374 + 20)) $((y + 20 + 22)) click 1
DISPLAY="$display" xdotool key Home
DISPLAY="$display" xdotool key --repeat 12 Down
DISPLAY="$display" xdotool mousemove --sync $((x + 374 + 120)) $((y + 20 + 6 * 44 + 22))
sleep 2

# The window and the tool tip, which may reach past its right edge.
DISPLAY="$display" import -window root -crop "$((width + 120))x${height}+${x}+${y}" +repage \
    "$root/docs/tool_tip.png"
echo "wrote $root/docs/tool_tip.png"
