/*
 * Finds where a window's frame goes by gathering what stands on the screen into a PlacementRoom,
 * asking free_place for a spot, and moving the frame there. The public place functions differ in
 * the screen, the wished point and the sizes they pass to placeOn, which does the work. The room
 * is measured afresh on each call, so windows that have moved or closed since are taken as they
 * are now. The owner and its controls are held weakly, and each use allows for their being gone.
 */
#include "drawing/window_placement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace niteiru {

namespace {

// Between the two windows' frames.
constexpr int Gap = 8;

// A QPointer turns null when its widget is deleted, so the placer may outlive the controls it was
// given.
std::vector<QPointer<QWidget>> guarded(const std::vector<QWidget*>& widgets) {
    return {widgets.begin(), widgets.end()};
}

// Windows that stand on the screen until they are closed, as the program's
// views do; not its tool tips and menus, which come and go.
bool standsOnTheScreen(const QWidget& widget) {
    const Qt::WindowType type = widget.windowType();
    return widget.isWindow() && widget.isVisible() && type != Qt::ToolTip && type != Qt::Popup &&
           type != Qt::Desktop;
}

} // namespace

WindowPlacer::WindowPlacer(QWidget& owner, std::vector<QWidget*> settings,
                           std::vector<QWidget*> controls)
    : m_owner(owner.window()), m_settings(guarded(settings)), m_controls(guarded(controls)) {}

std::vector<QRect> WindowPlacer::onScreen(const std::vector<QPointer<QWidget>>& widgets) {
    std::vector<QRect> rects;
    for (const QPointer<QWidget>& widget : widgets) {
        // A control inside a hidden parent is not visible either, so it takes up no room.
        if (widget != nullptr && widget->isVisible()) {
            rects.emplace_back(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        }
    }
    return rects;
}

std::vector<QRect> WindowPlacer::settingsOnScreen() const {
    return onScreen(m_settings);
}

// With the owner gone the room comes back as it is by default, with nothing to avoid.
PlacementRoom WindowPlacer::roomFor(const QWidget& placed, const QScreen* screen) const {
    PlacementRoom room;
    if (m_owner == nullptr) {
        return room;
    }
    if (screen == nullptr) {
        screen = m_owner->screen();
    }
    if (screen != nullptr) {
        room.screen = screen->availableGeometry();
    }
    room.owner = m_owner->frameGeometry();
    room.settings = settingsOnScreen();
    room.controls = onScreen(m_controls);
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        // The placed window must not avoid its own present frame, and the owner is already in the
        // room on its own.
        if (other != &placed && other != m_owner && standsOnTheScreen(*other)) {
            room.windows.push_back(other->frameGeometry());
        }
    }
    return room;
}

QSize WindowPlacer::frameOf(const QWidget& window, QSize size) const {
    // What the frame adds to the client area: 816 x 638 around 800 x 600 gives 16 x 38, which is
    // then added to the size asked about.
    const QSize frame = window.frameGeometry().size() - window.size();
    if (!frame.isEmpty() || m_owner == nullptr) {
        return size + frame;
    }
    // Before the window manager frames it, it is framed as the owner is.
    return size + (m_owner->frameGeometry().size() - m_owner->geometry().size());
}

void WindowPlacer::keepClearAfterGrowing(QWidget& window, const QRect& before) const {
    const QRect frame = window.frameGeometry();
    const PlacementRoom room = roomFor(window, window.screen());
    const auto clear = [&](const QRect& place) {
        return room.screen.contains(place) &&
               std::none_of(room.settings.begin(), room.settings.end(),
                            [&](const QRect& setting) { return place.intersects(setting); });
    };
    // Only growth that took the window from clear to not clear moves it; a window that was already
    // over a setting keeps the place it had.
    if (clear(frame) || !clear(before)) {
        return;
    }
    moveFrameTo(window, freePlace(frame.size(), room, frame.topLeft()));
}

void WindowPlacer::moveFrameTo(QWidget& window, QPoint place) const {
    const bool frameKnown = window.frameGeometry() != window.geometry();
    if (window.testAttribute(Qt::WA_WState_Created) && !frameKnown && m_owner != nullptr) {
        // A window shown before and hidden forgets its frame, and one just
        // shown may not know it yet: moved as it is, its client area would
        // stand where its frame is to. It is framed as the owner is.
        window.move(place + (m_owner->geometry().topLeft() - m_owner->frameGeometry().topLeft()));
        return;
    }
    window.move(place);
}

QPoint WindowPlacer::besideOwner() const {
    if (m_owner == nullptr) {
        return {};
    }
    const QRect frame = m_owner->frameGeometry();
    // QRect's right() is the last column inside, so 1 is added to step out of the frame: one 100
    // wide at x 0 has right 99, and the window starts at 108, 8 pixels clear.
    return {frame.right() + 1 + Gap, frame.top()};
}

void WindowPlacer::place(QWidget& window, QPoint wish) const {
    placeShaped(window, {window.size()}, wish);
}

void WindowPlacer::placeBesideOwner(QWidget& window) const {
    placeOn(nullptr, window, {window.size()}, besideOwner());
}

std::size_t WindowPlacer::placeShaped(QWidget& window, const std::vector<QSize>& sizes,
                                      QPoint wish) const {
    // screenAt gives null where no screen holds the point, and roomFor then takes the owner's.
    return placeOn(QGuiApplication::screenAt(wish), window, sizes, wish);
}

std::size_t WindowPlacer::placeBesideOwnerPreferring(QWidget& window,
                                                     const std::vector<QSize>& sizes) const {
    return placeOn(nullptr, window, sizes, besideOwner(), /*firstClear=*/true);
}

// The frames are listed in the order of the sizes, so the index of the chosen frame is also that
// of its size. The window is only moved here, not resized.
std::size_t WindowPlacer::placeOn(const QScreen* screen, QWidget& window,
                                  const std::vector<QSize>& sizes, QPoint wish,
                                  bool firstClear) const {
    std::vector<QSize> frames;
    for (const QSize size : sizes) {
        frames.push_back(frameOf(window, size));
    }
    const PlacementRoom room = roomFor(window, screen);
    const ShapedPlace chosen =
        firstClear ? firstClearPlaceAmong(frames, room, wish) : freePlaceAmong(frames, room, wish);
    moveFrameTo(window, chosen.place);
    return chosen.frame;
}

} // namespace niteiru
