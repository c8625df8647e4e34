#include "termination_requests.h"

#include <QApplication>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace niteiru {

namespace {

constexpr std::array<int, 3> Signals{SIGTERM, SIGHUP, SIGINT};

// The write end, read by the handler: a signal handler can reach no object.
// Once open it stays open until the process ends (see the destructor).
volatile std::sig_atomic_t writeEnd = -1;

void requestTermination(int /*signal*/) {
    // The interrupted code may be about to read errno.
    const int savedErrno = errno;
    const char byte = 1;
    // Nothing can be done in a handler about a full socket or one whose read
    // end is closed; a request already waiting there closes the windows
    // anyway. A closed read end must not raise SIGPIPE, which would end the
    // program with another status.
    [[maybe_unused]] const ssize_t sent = ::send(writeEnd, &byte, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    errno = savedErrno;
}

void handle(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : Signals) {
        ::sigaction(number, &action, nullptr);
    }
}

} // namespace

TerminationRequests::TerminationRequests(QObject* parent) : QObject(parent) {
    std::array<int, 2> ends{-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends.data()) != 0) {
        // Without the socket the signals keep their default effect.
        return;
    }
    m_readEnd = ends[0];
    writeEnd = ends[1];
    const auto* notifier = new QSocketNotifier(m_readEnd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationRequests::closeAllWindows);
    handle(requestTermination);
}

TerminationRequests::~TerminationRequests() {
    if (m_readEnd < 0) {
        return;
    }
    // The program is ending: a request to end that comes from now on has
    // nothing left to close, and with the default handling back it would end
    // the program with the signal's status instead of 0.
    handle(SIG_IGN);
    // The write end stays open until the process ends: a handler may be
    // running at this moment on another thread, and the number of a closed
    // descriptor could by then name another file.
    ::close(m_readEnd);
}

void TerminationRequests::closeAllWindows() {
    std::array<char, 64> bytes{};
    while (::read(m_readEnd, bytes.data(), bytes.size()) > 0) {
    }
    QApplication::closeAllWindows();
}

} // namespace niteiru
