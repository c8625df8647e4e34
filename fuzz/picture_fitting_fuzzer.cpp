// Feeds arbitrary bytes through the whole reading of a picture file (Qt's
// image readers with the program's limits, the gray, the fitting to the source
// picture) and stops at the first input for which it does not do what
// picture_fitting_check.h says it owes.

#include "picture_fitting_check.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The decoders' warnings about each broken input would drown the
    // fuzzer's own report.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const niteiru::fuzzing::PictureFileOutcome outcome = niteiru::fuzzing::checkPictureBytes(bytes);
    if (!outcome.fault.empty()) {
        std::fprintf(stderr, "picture file fault: %s\n", outcome.fault.c_str());
        std::abort();
    }
    return 0;
}
