#include "x11_screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstddef>

namespace niteiru::x11 {

namespace {

// Windows can go between listing and asking about them; such errors are
// expected and must not end the test, which Xlib's default handler would do.
int ignoreError(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

} // namespace

void Screen::DisplayCloser::operator()(_XDisplay* display) const {
    XCloseDisplay(display);
}

std::optional<Screen> Screen::open(const QByteArray& displayName) {
    Display* display = XOpenDisplay(displayName.constData());
    if (display == nullptr) {
        return std::nullopt;
    }
    XSetErrorHandler(ignoreError);
    return Screen(display);
}

unsigned long Screen::atom(const char* name) {
    return XInternAtom(m_display.get(), name, False);
}

std::optional<Screen::Property> Screen::property(WindowId window, const char* name,
                                                 unsigned long type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display.get(), window, atom(name), 0, 1024, False, type, &actualType,
                           &format, &count, &remaining, &data) != Success ||
        data == nullptr) {
        return std::nullopt;
    }
    // 32-bit items arrive as longs.
    const unsigned long itemSize =
        format == 32 ? sizeof(long) : static_cast<unsigned long>(format / 8);
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count * itemSize));
    XFree(data);
    if (actualType != type) {
        return std::nullopt;
    }
    return Property{format, bytes};
}

std::vector<unsigned long> Screen::items(WindowId window, const char* name, unsigned long type) {
    const std::optional<Property> found = property(window, name, type);
    if (!found || found->format != 32) {
        return {};
    }
    const auto* longs = reinterpret_cast<const unsigned long*>(found->bytes.constData());
    return {longs, longs + static_cast<std::size_t>(found->bytes.size()) / sizeof(long)};
}

QStringList Screen::atomNames(const std::vector<unsigned long>& atoms) {
    QStringList names;
    for (const unsigned long each : atoms) {
        if (char* name = XGetAtomName(m_display.get(), each)) {
            names << QString::fromLatin1(name);
            XFree(name);
        }
    }
    return names;
}

bool Screen::windowManagerRuns() {
    return !items(DefaultRootWindow(m_display.get()), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)
                .empty();
}

std::vector<WindowId> Screen::topLevelWindowsOf(qint64 pid) {
    Display* display = m_display.get();
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return {};
    }
    std::vector<WindowId> found;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable) {
            continue;
        }
        const std::vector<unsigned long> owner = items(children[i], "_NET_WM_PID", XA_CARDINAL);
        if (!owner.empty() && static_cast<qint64>(owner.front()) == pid) {
            found.push_back(children[i]);
        }
    }
    XFree(children);
    return found;
}

WindowId Screen::findWindowOf(qint64 pid) {
    const std::vector<WindowId> windows = topLevelWindowsOf(pid);
    return windows.empty() ? 0 : windows.front();
}

WindowId Screen::findPopupOf(qint64 pid) {
    const unsigned long toolTip = atom("_NET_WM_WINDOW_TYPE_TOOLTIP");
    for (const WindowId window : topLevelWindowsOf(pid)) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(m_display.get(), window, &attributes) != 0 &&
            attributes.override_redirect != 0 &&
            std::ranges::count(items(window, "_NET_WM_WINDOW_TYPE", XA_ATOM), toolTip) == 0) {
            return window;
        }
    }
    return 0;
}

WindowId Screen::managedWindowOf(qint64 pid) {
    Display* display = m_display.get();
    for (const unsigned long window :
         items(DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW)) {
        XWindowAttributes attributes{};
        const std::vector<unsigned long> owner = items(window, "_NET_WM_PID", XA_CARDINAL);
        if (!owner.empty() && static_cast<qint64>(owner.front()) == pid &&
            XGetWindowAttributes(display, window, &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            return window;
        }
    }
    return 0;
}

std::vector<WindowId> Screen::managedWindowsOf(qint64 pid) {
    Display* display = m_display.get();
    std::vector<WindowId> found;
    for (const unsigned long window :
         items(DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW)) {
        XWindowAttributes attributes{};
        const std::vector<unsigned long> owner = items(window, "_NET_WM_PID", XA_CARDINAL);
        if (!owner.empty() && static_cast<qint64>(owner.front()) == pid &&
            XGetWindowAttributes(display, window, &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            found.push_back(window);
        }
    }
    return found;
}

WindowId Screen::findToolTipOf(qint64 pid) {
    const unsigned long toolTip = atom("_NET_WM_WINDOW_TYPE_TOOLTIP");
    for (const WindowId window : topLevelWindowsOf(pid)) {
        if (std::ranges::count(items(window, "_NET_WM_WINDOW_TYPE", XA_ATOM), toolTip) > 0) {
            return window;
        }
    }
    return 0;
}

QRect Screen::frameGeometry(WindowId window) {
    const QRect client = geometry(window);
    const std::vector<unsigned long> extents = items(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (client.isNull() || extents.size() != 4) {
        return client;
    }
    // Left, right, top, bottom.
    return client.adjusted(-static_cast<int>(extents[0]), -static_cast<int>(extents[2]),
                           static_cast<int>(extents[1]), static_cast<int>(extents[3]));
}

QString Screen::title(WindowId window) {
    const std::optional<Property> name = property(window, "_NET_WM_NAME", atom("UTF8_STRING"));
    return name ? QString::fromUtf8(name->bytes) : QString();
}

WindowId Screen::activeWindow() {
    const std::vector<unsigned long> active =
        items(DefaultRootWindow(m_display.get()), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() ? 0 : active.front();
}

QRect Screen::geometry(WindowId window) {
    Display* display = m_display.get();
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return {};
    }
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

bool Screen::takesDeleteWindow(WindowId window) {
    Atom* protocols = nullptr;
    int count = 0;
    if (XGetWMProtocols(m_display.get(), window, &protocols, &count) == 0) {
        return false;
    }
    const Atom deleteWindow = atom("WM_DELETE_WINDOW");
    bool found = false;
    for (int i = 0; i < count; ++i) {
        found = found || protocols[i] == deleteWindow;
    }
    XFree(protocols);
    return found;
}

std::pair<QSize, QSize> Screen::sizeLimits(WindowId window) {
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(m_display.get(), window, &hints, &supplied) == 0) {
        return {};
    }
    const QSize smallest =
        (hints.flags & PMinSize) != 0 ? QSize(hints.min_width, hints.min_height) : QSize();
    const QSize largest =
        (hints.flags & PMaxSize) != 0 ? QSize(hints.max_width, hints.max_height) : QSize();
    return {smallest, largest};
}

QStringList Screen::allowedActions(WindowId window) {
    return atomNames(items(window, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM));
}

QStringList Screen::states(WindowId window) {
    return atomNames(items(window, "_NET_WM_STATE", XA_ATOM));
}

QImage Screen::grab(const QRect& area) {
    Display* display = m_display.get();
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x(), area.y(),
                              static_cast<unsigned int>(area.width()),
                              static_cast<unsigned int>(area.height()), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {};
    }
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
        const int bits = std::popcount(mask);
        return static_cast<int>(bits >= 8 ? value >> (bits - 8)
                                          : value * 255 / ((1UL << bits) - 1));
    };
    QImage shot(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            shot.setPixel(x, y,
                          qRgb(channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                               channel(pixel, image->blue_mask)));
        }
    }
    XDestroyImage(image);
    return shot;
}

QPoint Screen::pointer() {
    Display* display = m_display.get();
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX,
                  &windowY, &buttons);
    return {rootX, rootY};
}

void Screen::sendDeleteWindow(WindowId window) {
    Display* display = m_display.get();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(atom("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

void Screen::sendToRoot(WindowId window, const char* type, const std::array<long, 5>& data) {
    Display* display = m_display.get();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom(type);
    event.xclient.format = 32;
    for (std::size_t i = 0; i < data.size(); ++i) {
        event.xclient.data.l[i] = data[i];
    }
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
}

void Screen::changeStates(WindowId window, bool add, const QStringList& states) {
    constexpr long Remove = 0;
    constexpr long Add = 1;
    constexpr long FromPager = 2;
    const QByteArray first = states.value(0).toLatin1();
    const QByteArray second = states.value(1).toLatin1();
    sendToRoot(window, "_NET_WM_STATE",
               {add ? Add : Remove, static_cast<long>(atom(first.constData())),
                second.isEmpty() ? 0L : static_cast<long>(atom(second.constData())), FromPager, 0});
}

void Screen::moveResize(WindowId window, const QRect& frame) {
    // Static gravity; x, y, width and height given; from a pager.
    constexpr long Flags = StaticGravity | (0xfL << 8) | (2L << 12);
    sendToRoot(window, "_NET_MOVERESIZE_WINDOW",
               {Flags, frame.x(), frame.y(), frame.width(), frame.height()});
}

} // namespace niteiru::x11
