#pragma once

#include "drawing/free_place.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <vector>

class QScreen;
class QWidget;

namespace niteiru {

// Where the program's own windows open: on the main window's screen, wholly
// on it, beside the main window where there is room, over none of its
// settings where any place spares them, and over as little of the program's
// other windows and of the main window's controls as the screen allows (see
// freePlace).
class WindowPlacer {
public:
    // `owner` is the main window; `settings` are the controls that no window
    // covers, `controls` the main window's others.
    WindowPlacer(QWidget& owner, std::vector<QWidget*> settings, std::vector<QWidget*> controls);

    // What `placed` opens around on `screen` (the owner's when it is null):
    // the owner's frame, its settings and controls, and the program's other
    // windows that show now, all in screen coordinates.
    [[nodiscard]] PlacementRoom roomFor(const QWidget& placed,
                                        const QScreen* screen = nullptr) const;
    [[nodiscard]] std::vector<QRect> settingsOnScreen() const;

    // The frame of `window` at `size`: before the window manager frames it,
    // framed as the owner is.
    [[nodiscard]] QSize frameOf(const QWidget& window, QSize size) const;

    // Moves `window` to where its frame does best on the screen that holds
    // `wish` (else on the owner's), as near as may be to `wish`, the top left
    // corner of its frame.
    void place(QWidget& window, QPoint wish) const;
    // As `place`, on the owner's screen, wished on the owner's right, top
    // edges level.
    void placeBesideOwner(QWidget& window) const;
    // As `place`, at whichever of its possible sizes does best; returns
    // which size that is. `sizes` must not be empty.
    std::size_t placeShaped(QWidget& window, const std::vector<QSize>& sizes, QPoint wish) const;
    // As placeBesideOwner, at the first of `sizes`, from the most wished for
    // to the least, that stands clear of the settings and of the other
    // windows (see firstClearPlaceAmong); returns which size that is.
    std::size_t placeBesideOwnerPreferring(QWidget& window, const std::vector<QSize>& sizes) const;

    // A window that has grown, by what it shows, over a setting or off the
    // screen moves to where it stands clear, as near as may be; a window that
    // stands clear, or that was moved over the settings before it grew,
    // stays. `before` is its frame before it grew.
    void keepClearAfterGrowing(QWidget& window, const QRect& before) const;

    // Where a window's frame stands, on the owner's right, top edges level.
    [[nodiscard]] QPoint besideOwner() const;

    // Moves `window`'s frame to `place`, framed or not yet.
    void moveFrameTo(QWidget& window, QPoint place) const;

private:
    std::size_t placeOn(const QScreen* screen, QWidget& window, const std::vector<QSize>& sizes,
                        QPoint wish, bool firstClear = false) const;
    [[nodiscard]] static std::vector<QRect> onScreen(const std::vector<QPointer<QWidget>>& widgets);

    QPointer<QWidget> m_owner;
    std::vector<QPointer<QWidget>> m_settings;
    std::vector<QPointer<QWidget>> m_controls;
};

} // namespace niteiru
