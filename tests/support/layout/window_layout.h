#pragma once

// The window's layout as the tests find their way around it, read from
// window_layout.sh (which the screenshot scripts source) by the build.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace niteiru::layout {

inline constexpr QSize WindowSize(NITEIRU_WINDOW_WIDTH, NITEIRU_WINDOW_HEIGHT);

// In the window's client area: the list, and the top left corner of its view,
// which is as high as the list inside its frame and, by the scroll bar's
// width, narrower.
inline constexpr QRect List(NITEIRU_LIST_LEFT, NITEIRU_LIST_TOP, NITEIRU_LIST_WIDTH,
                            NITEIRU_LIST_HEIGHT);
inline constexpr QPoint ListViewTopLeft(NITEIRU_LIST_VIEW_LEFT, NITEIRU_LIST_VIEW_TOP);
inline constexpr int ListViewHeight = NITEIRU_LIST_VIEW_HEIGHT;
inline constexpr QPoint PaneTopLeft(NITEIRU_PANE_LEFT, NITEIRU_PANE_TOP);
inline constexpr QPoint Image2TopLeft(NITEIRU_IMAGE2_LEFT, NITEIRU_IMAGE2_TOP);
// Places to click: the up-down's two arrows and the two boxes' ticks.
inline constexpr QPoint UpArrow(NITEIRU_UP_DOWN_LEFT + 7, NITEIRU_UP_DOWN_TOP + 5);
inline constexpr QPoint DownArrow(NITEIRU_UP_DOWN_LEFT + 7, NITEIRU_UP_DOWN_TOP + 17);
inline constexpr QPoint TileBoxTick(NITEIRU_TILE_BOX_LEFT + 8, NITEIRU_TILE_BOX_TOP + 8);
inline constexpr QPoint TemplateBoxTick(NITEIRU_TEMPLATE_BOX_LEFT + 8,
                                        NITEIRU_TEMPLATE_BOX_TOP + 8);

// The settings whole, which no view of the program covers: the pass count's
// label, its edit and up-down, the two boxes.
inline constexpr QRect SettingsParts[] = {
    QRect(NITEIRU_PASSES_LABEL_LEFT, NITEIRU_PASSES_LABEL_TOP, NITEIRU_PASSES_LABEL_WIDTH,
          NITEIRU_PASSES_LABEL_HEIGHT),
    QRect(NITEIRU_EDIT_LEFT, NITEIRU_EDIT_TOP, NITEIRU_EDIT_WIDTH, NITEIRU_UP_DOWN_HEIGHT),
    QRect(NITEIRU_UP_DOWN_LEFT, NITEIRU_UP_DOWN_TOP, NITEIRU_UP_DOWN_WIDTH, NITEIRU_UP_DOWN_HEIGHT),
    QRect(NITEIRU_TILE_BOX_LEFT, NITEIRU_TILE_BOX_TOP, NITEIRU_BOX_WIDTH, NITEIRU_BOX_HEIGHT),
    QRect(NITEIRU_TEMPLATE_BOX_LEFT, NITEIRU_TEMPLATE_BOX_TOP, NITEIRU_BOX_WIDTH,
          NITEIRU_BOX_HEIGHT)};
// The edit's inside, where it writes the pass count.
inline constexpr QRect PassCountText(NITEIRU_EDIT_LEFT + 3, NITEIRU_EDIT_TOP + 3,
                                     NITEIRU_EDIT_WIDTH - 6, NITEIRU_UP_DOWN_HEIGHT - 6);
// The tile box's tick.
inline constexpr QRect TileBoxIndicator(NITEIRU_TILE_BOX_LEFT, NITEIRU_TILE_BOX_TOP, 16, 16);

// In a row.
inline constexpr int RowHeight = NITEIRU_ROW_HEIGHT;
inline constexpr QPoint TileInRow(NITEIRU_ROW_TILE_LEFT, NITEIRU_ROW_TILE_TOP);

// Rows that the view shows whole; part of one more shows below them.
inline constexpr int WholeRowsInView = ListViewHeight / RowHeight;

// A point well inside the row `shown` rows below the view's top, level with
// its middle, in the client area.
[[nodiscard]] constexpr QPoint rowCentre(int shown) {
    return {ListViewTopLeft.x() + 80, ListViewTopLeft.y() + RowHeight * shown + RowHeight / 2};
}

} // namespace niteiru::layout
