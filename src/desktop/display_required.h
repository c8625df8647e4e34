#pragma once

#include <QByteArray>

namespace niteiru {

// While it lives, Qt's failure to reach any display, which would abort the
// program with advice to reinstall it, ends the program instead with status
// 1 and `explanation` on standard error: the program's own account of what
// could not be done. Qt's warnings before it are still said. One instance at
// a time, made before the application object and gone once it stands.
class DisplayRequired {
public:
    explicit DisplayRequired(QByteArray explanation);
    ~DisplayRequired();

    DisplayRequired(const DisplayRequired&) = delete;
    DisplayRequired& operator=(const DisplayRequired&) = delete;
};

} // namespace niteiru
