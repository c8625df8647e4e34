# shellcheck shell=bash
# Sourced by the screenshot scripts: the real program in a virtual X server of
# its own, and the way to row 12. Needs xvfb, xdotool and imagemagick.

# The window's layout, as the tests find their way around it.
# shellcheck source=../../tests/support/layout/window_layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/support/layout/window_layout.sh"

# row_y ROW_IN_VIEW: the screen's y of the middle of the row that many rows
# below the list view's top; list_x OFFSET: the screen's x that far into the view.
row_y() { echo $((y + NITEIRU_LIST_VIEW_TOP + $1 * NITEIRU_ROW_HEIGHT + NITEIRU_ROW_HEIGHT / 2)); }
list_x() { echo $((x + NITEIRU_LIST_VIEW_LEFT + $1)); }

# start_program PROGRAM [NAME=value ...]: starts a virtual X server and the
# program in it, with the given entries added to its environment, and waits
# for its window; the entries of the array program_arguments, if set, follow
# the program on its command line. Sets display, window, x and y (the window's place), width
# and height; both end when the calling script does.
start_program() {
    local program="$1"
    shift
    display=":$((90 + RANDOM % 100))"

    # A screen large enough for what a script shows: SCREEN, 1024x768 unless set.
    Xvfb "$display" -screen 0 "${SCREEN:-1024x768}x24" -nolisten tcp &
    xvfb=$!
    trap 'kill "${app:-}" "$xvfb" 2>/dev/null || true' EXIT
    # The server takes connections once its socket is there; on a busy
    # machine that may take a while.
    local waited=0
    until [ -S "/tmp/.X11-unix/X${display#:}" ] || [ "$waited" -ge 100 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    sleep 0.5

    # env runs the program in its own process, so $! is the program;
    # program_arguments is set, where at all, by the calling script.
    # shellcheck disable=SC2154
    DISPLAY="$display" DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb \
        env "$@" "$program" ${program_arguments[@]+"${program_arguments[@]}"} &
    app=$!
    window="$(DISPLAY="$display" xdotool search --sync --pid "$app" | head -n 1)"
    sleep 1

    read -r x y < <(DISPLAY="$display" xdotool getwindowgeometry "$window" |
        awk '/Position/ { split($2, p, ","); print p[1], p[2] }')
    # shellcheck disable=SC2034 # read by the scripts that source this
    read -r width height < <(DISPLAY="$display" xdotool getwindowgeometry "$window" |
        awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }')
}

# Focuses the list with a click, then walks to row 12 with the keyboard.
select_row_12() {
    DISPLAY="$display" xdotool mousemove --sync "$(list_x 20)" "$(row_y 0)" click 1
    DISPLAY="$display" xdotool key Home
    DISPLAY="$display" xdotool key --repeat 12 Down
}

# save_shot FILE: saves everything the program shows, the window and any tool
# tip wherever it opened: the smallest rectangle round all of its windows.
save_shot() {
    # shellcheck disable=SC2046 # one argument a window
    save_windows "$1" $(DISPLAY="$display" xdotool search --onlyvisible --pid "$app")
}

# window_named PATTERN: the program's visible window whose title matches.
window_named() {
    DISPLAY="$display" xdotool search --all --sync --onlyvisible --pid "$app" --name "$1" | head -n 1
}

# save_windows FILE WINDOW...: saves the smallest rectangle round the windows.
save_windows() {
    local file="$1" left=100000 top=100000 right=0 bottom=0 shown
    shift
    for shown in "$@"; do
        eval "$(DISPLAY="$display" xdotool getwindowgeometry --shell "$shown")"
        left=$((X < left ? X : left)) top=$((Y < top ? Y : top))
        right=$((X + WIDTH > right ? X + WIDTH : right))
        bottom=$((Y + HEIGHT > bottom ? Y + HEIGHT : bottom))
    done
    DISPLAY="$display" import -window root \
        -crop "$((right - left))x$((bottom - top))+${left}+${top}" +repage "$file"
    echo "wrote $file"
}
