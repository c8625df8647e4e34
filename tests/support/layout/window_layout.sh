# shellcheck shell=bash
# The window's layout as the tests and the screenshot scripts find their way
# around it: places in the window's client area, in layout pixels. The build
# reads these lines into window_layout.h; shell scripts source this file.

# The window's size, which its layout fixes.
NITEIRU_WINDOW_WIDTH=688
NITEIRU_WINDOW_HEIGHT=502

# The list, its view inside the list's 2-pixel frame, and its rows: the tile
# of each row at (35, 2) of the row.
NITEIRU_LIST_LEFT=372
NITEIRU_LIST_TOP=18
NITEIRU_LIST_WIDTH=161
NITEIRU_LIST_HEIGHT=480
NITEIRU_LIST_VIEW_LEFT=374
NITEIRU_LIST_VIEW_TOP=20
NITEIRU_LIST_VIEW_HEIGHT=476
NITEIRU_ROW_HEIGHT=44
NITEIRU_ROW_TILE_LEFT=35
NITEIRU_ROW_TILE_TOP=2

# The picture pane, the template picture (Image2), the up-down and the two
# boxes.
NITEIRU_PANE_LEFT=4
NITEIRU_PANE_TOP=18
NITEIRU_IMAGE2_LEFT=588
NITEIRU_IMAGE2_TOP=28
NITEIRU_UP_DOWN_LEFT=629
NITEIRU_UP_DOWN_TOP=380
NITEIRU_TILE_BOX_LEFT=548
NITEIRU_TILE_BOX_TOP=420
NITEIRU_TEMPLATE_BOX_LEFT=548
NITEIRU_TEMPLATE_BOX_TOP=444

# The settings whole: the pass count's label, its edit and up-down, and the
# two boxes with their texts.
NITEIRU_PASSES_LABEL_LEFT=540
NITEIRU_PASSES_LABEL_TOP=356
NITEIRU_PASSES_LABEL_WIDTH=72
NITEIRU_PASSES_LABEL_HEIGHT=12
NITEIRU_EDIT_LEFT=572
NITEIRU_EDIT_TOP=380
NITEIRU_EDIT_WIDTH=57
NITEIRU_UP_DOWN_WIDTH=15
NITEIRU_UP_DOWN_HEIGHT=23
NITEIRU_BOX_WIDTH=129
NITEIRU_BOX_HEIGHT=17
