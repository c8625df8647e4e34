#include "x11_screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>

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

std::optional<QByteArray> Screen::property(WindowId window, const char* name, unsigned long type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const Atom atom = XInternAtom(m_display.get(), name, False);
    if (XGetWindowProperty(m_display.get(), window, atom, 0, 1024, False, type, &actualType,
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
    return bytes;
}

WindowId Screen::findWindowOf(qint64 pid) {
    Display* display = m_display.get();
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return 0;
    }
    WindowId found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable) {
            continue;
        }
        const std::optional<QByteArray> owner = property(children[i], "_NET_WM_PID", XA_CARDINAL);
        if (owner && owner->size() >= static_cast<qsizetype>(sizeof(long)) &&
            *reinterpret_cast<const long*>(owner->constData()) == pid) {
            found = children[i];
        }
    }
    XFree(children);
    return found;
}

QString Screen::title(WindowId window) {
    const Atom utf8 = XInternAtom(m_display.get(), "UTF8_STRING", False);
    return QString::fromUtf8(property(window, "_NET_WM_NAME", utf8).value_or(QByteArray()));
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
    const Atom deleteWindow = XInternAtom(m_display.get(), "WM_DELETE_WINDOW", False);
    bool found = false;
    for (int i = 0; i < count; ++i) {
        found = found || protocols[i] == deleteWindow;
    }
    XFree(protocols);
    return found;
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
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

} // namespace niteiru::x11
