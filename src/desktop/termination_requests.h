#pragma once

#include <QObject>

namespace niteiru {

// Turns the signals by which a desktop session or a terminal asks a program to
// end (SIGTERM at logout, SIGHUP, SIGINT) into closing every window, as if the
// user had closed it: the form's OnDestroy runs and the program ends with 0.
// One instance at a time, for the rest of the process: once it is destroyed
// the program is ending, and these signals are ignored from then on, so that
// one that comes while the program tears down leaves its status 0.
class TerminationRequests : public QObject {
    Q_OBJECT

public:
    explicit TerminationRequests(QObject* parent = nullptr);
    ~TerminationRequests() override;

    TerminationRequests(const TerminationRequests&) = delete;
    TerminationRequests& operator=(const TerminationRequests&) = delete;

private:
    void closeAllWindows();

    // A signal handler may only write to a descriptor; the event loop reads the
    // other end.
    int m_readEnd = -1;
};

} // namespace niteiru
