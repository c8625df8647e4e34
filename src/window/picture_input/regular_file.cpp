#include "regular_file.h"

#include <QFileInfo>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace niteiru {

#ifdef Q_OS_UNIX

namespace {

PictureFileProblem problemOfError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
        return PictureFileProblem::missing;
    case ELOOP:
        return PictureFileProblem::linkLoop;
    default:
        return PictureFileProblem::unreadable;
    }
}

} // namespace

std::variant<std::unique_ptr<QFile>, PictureFileProblem>
openRegularFile(const QByteArray& nativePath) {
    // The system reads a path up to its first zero byte: a path that holds
    // one names a file that cannot exist, never the one before the zero.
    if (nativePath.isEmpty() || nativePath.contains('\0')) {
        return PictureFileProblem::missing;
    }
    // Without O_NONBLOCK, opening a pipe would wait for a writer for ever;
    // without O_NOCTTY, a terminal could become the program's own.
    int descriptor = -1;
    do {
        descriptor = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        return problemOfError(errno);
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return PictureFileProblem::unreadable;
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return PictureFileProblem::unreadable;
    }
    return file;
}

#else

std::variant<std::unique_ptr<QFile>, PictureFileProblem>
openRegularFile(const QByteArray& nativePath) {
    const QString path = QFile::decodeName(nativePath);
    const QFileInfo info(path);
    if (nativePath.isEmpty() || nativePath.contains('\0') || !info.exists()) {
        return PictureFileProblem::missing;
    }
    if (!info.isFile()) {
        return PictureFileProblem::unreadable;
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        return QFileInfo::exists(path) ? PictureFileProblem::unreadable
                                       : PictureFileProblem::missing;
    }
    return file;
}

#endif

} // namespace niteiru
