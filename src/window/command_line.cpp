#include "command_line.h"

#include "picture_file.h"
#include "score_table.h"
#include "search/best_offsets.h"
#include "search/offset_search.h"
#include "tiles.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <variant>

namespace niteiru {

namespace {

const QString ProgramName = QStringLiteral("niteiru");

// Writes all of `text` to `stream`; false when any of it could not be
// written, now or when the stream's buffer was written out before.
bool print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const std::size_t written =
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    return written == static_cast<std::size_t>(bytes.size()) && std::fflush(stream) == 0 &&
           std::ferror(stream) == 0;
}

// Prints `text` on standard output; the status to end with: 1, said on
// standard error, when it cannot be written.
int printed(const QString& text) {
    if (!print(stdout, text)) {
        const int error = errno;
        print(stderr, ProgramName + QStringLiteral(": standard output cannot be written: ") +
                          QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}

// The picture file named, or the problem said on standard error. Qt's image
// readers' warnings ("Premature end of JPEG file") are left unsaid: the
// problem's sentence tells a script's reader what they would only hint at.
std::variant<OpenedPicture, PictureFileError> openQuietly(const QByteArray& path, PictureFit fit) {
    struct QuietMessages {
        QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        ~QuietMessages() { qInstallMessageHandler(previous); }
    };
    auto opened = [&] {
        const QuietMessages quiet;
        return openPictureFile(path, fit);
    }();
    if (const auto* error = std::get_if<PictureFileError>(&opened)) {
        print(stderr,
              ProgramName + QStringLiteral(": ") + problemMessage(*error) + QLatin1Char('\n'));
    }
    return opened;
}

// One line a tile: its number, its SAD and its result text.
QString scoreTableText(const TBitmap& picture, const ComparisonSettings& settings) {
    QString text;
    // As the rows show it in an English locale.
    for (const ScoreRow& row : scoreTable(picture, settings, ".")) {
        text += QStringLiteral("%1\t%2\t%3\n")
                    .arg(row.tile)
                    .arg(row.sad)
                    .arg(QString::fromStdString(row.resultText));
    }
    return text;
}

// Six decimals, finer than any difference a reader weighs between two
// correlations; a value a hair below zero is written 0.000000, never with a
// sign that would say it is below.
QString correlationText(double correlation) {
    QString text = QString::number(correlation, 'f', 6);
    if (text == QStringLiteral("-0.000000")) {
        text.remove(0, 1);
    }
    return text;
}

// One line an offset, the best first: x, y, then the sum and the result text
// as a row writes it, or the correlation alone, whose result text would only
// round it.
QString bestOffsetsText(const TBitmap& picture, const SearchSettings& settings, int count) {
    const SearchSurface surface = searchPicture(picture, settings);
    QString text;
    for (const RankedOffset& ranked : bestOffsets(surface, count)) {
        text += QStringLiteral("%1\t%2\t").arg(ranked.offset.x).arg(ranked.offset.y);
        if (surface.measure() == SearchMeasure::zncc) {
            text += correlationText(ranked.value);
        } else {
            text += QStringLiteral("%1\t%2").arg(
                QString::number(surface.sums().at(ranked.offset)),
                QString::fromStdString(surface.resultText(ranked.offset, ".")));
        }
        text += QLatin1Char('\n');
    }
    return text;
}

// What the command asked for prints of `picture`.
QString listing(const ProgramArguments& arguments, const TBitmap& picture) {
    if (arguments.command == ProgramCommand::scores) {
        return scoreTableText(picture, arguments.comparison);
    }
    SearchSettings search = searchSettingsFor(arguments.comparison);
    search.measure = arguments.measure;
    return bestOffsetsText(picture, search, arguments.best);
}

// Prints the listing of the built-in picture or of the picture file named,
// all of it or nothing; the status to end with.
int printListing(const ProgramArguments& arguments) {
    try {
        TBitmap picture;
        if (!arguments.picture) {
            picture = builtInPicture();
        } else {
            const auto opened = openQuietly(*arguments.picture, arguments.fit);
            if (!std::holds_alternative<OpenedPicture>(opened)) {
                return 1;
            }
            picture = std::get<OpenedPicture>(opened).picture;
        }
        // The whole listing first, so that a failure leaves nothing half-written.
        return printed(listing(arguments, picture));
    } catch (const std::exception& error) {
        print(stderr, ProgramName + QStringLiteral(": ") + QString::fromUtf8(error.what()) +
                          QLatin1Char('\n'));
        return 1;
    }
}

} // namespace

int runCommandLine(int argc, char** argv, const ProgramArguments& arguments) {
    const QCoreApplication application(argc, argv);
    switch (arguments.command) {
    case ProgramCommand::help:
        return printed(helpText());
    case ProgramCommand::version:
        return printed(ProgramName + QStringLiteral(" " NITEIRU_VERSION "\n"));
    case ProgramCommand::scores:
    case ProgramCommand::search:
        return printListing(arguments);
    case ProgramCommand::window:
        break;
    }
    return 2;
}

} // namespace niteiru
