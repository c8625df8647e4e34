#include "command_line.h"

#include "picture_file.h"
#include "score_table.h"
#include "search/best_offsets.h"
#include "search/match_detection.h"
#include "search/offset_search.h"
#include "search/tolerance_sweep.h"
#include "tiles.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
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

// `text` without the sign of a value that only rounds to zero from below:
// "-0.000000" would say it lies below.
QString withoutNegativeZero(QString text) {
    if (text.startsWith(QLatin1Char('-')) &&
        std::all_of(text.cbegin() + 1, text.cend(),
                    [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); })) {
        text.remove(0, 1);
    }
    return text;
}

// Six decimals, finer than any difference a reader weighs between two
// scores or correlations.
QString sixDecimals(double value) {
    return withoutNegativeZero(QString::number(value, 'f', 6));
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
            text += sixDecimals(ranked.value);
        } else {
            text += QStringLiteral("%1\t%2").arg(
                QString::number(surface.sums().at(ranked.offset)),
                QString::fromStdString(surface.resultText(ranked.offset, ".")));
        }
        text += QLatin1Char('\n');
    }
    return text;
}

// Every offset's score, as the matches are judged by.
OffsetSurface<double> scoresOf(const SearchSurface& surface) {
    OffsetSurface<double> scores(surface.width(), surface.height());
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            scores.set({x, y}, surface.score({x, y}));
        }
    }
    return scores;
}

// One line a match, the best first: x, y, then the sum and its score, or the
// correlation, then where the peak lies between pixels.
QString matchesText(const TBitmap& picture, const SearchSettings& settings, double threshold,
                    double overlap) {
    const SearchSurface surface = searchPicture(picture, settings);
    const OffsetSurface<double> scores = scoresOf(surface);
    const MatchDetection detection = detectMatches(scores, surface.templateWidth(),
                                                   surface.templateHeight(), threshold, overlap);
    QString text;
    for (const std::size_t index : detection.matches) {
        const Offset offset = detection.candidates[index].offset;
        text += QStringLiteral("%1\t%2\t").arg(offset.x).arg(offset.y);
        if (surface.measure() != SearchMeasure::zncc) {
            text += QString::number(surface.sums().at(offset)) + QLatin1Char('\t');
        }
        const RefinedOffset refined = refinedOffset(scores, offset);
        text += QStringLiteral("%1\t%2\t%3\n")
                    .arg(sixDecimals(scores.at(offset)),
                         withoutNegativeZero(QString::number(refined.x, 'f', 1)),
                         withoutNegativeZero(QString::number(refined.y, 'f', 1)));
    }
    return text;
}

// One line a step: the value, then each measure's own score and best
// elsewhere.
QString toleranceText(const TBitmap& picture, const ToleranceSweep& sweep) {
    QString text;
    for (const ToleranceStep& step : sweepTolerance(picture, sweep).steps) {
        text += withoutNegativeZero(QString::number(step.value, 'g', 10));
        for (const SearchMeasure measure :
             {SearchMeasure::sad, SearchMeasure::ssd, SearchMeasure::zncc}) {
            const MeasureTolerance& tolerance = step.of(measure);
            text += QLatin1Char('\t') + sixDecimals(tolerance.ownScore) + QLatin1Char('\t') +
                    (tolerance.bestElsewhere ? sixDecimals(*tolerance.bestElsewhere)
                                             : QStringLiteral("none"));
        }
        text += QLatin1Char('\n');
    }
    return text;
}

SearchSettings searchSettingsOf(const ProgramArguments& arguments) {
    SearchSettings search = searchSettingsFor(arguments.comparison);
    search.measure = arguments.measure;
    search.brightness = arguments.brightness;
    search.noise = arguments.noise;
    search.region = arguments.region;
    search.turnDegrees = arguments.turnDegrees;
    search.scale = arguments.scale;
    search.contrastGain = arguments.contrastGain;
    return search;
}

// What the command asked for prints of `picture`.
QString listing(const ProgramArguments& arguments, const TBitmap& picture) {
    switch (arguments.command) {
    case ProgramCommand::scores:
        return scoreTableText(picture, arguments.comparison);
    case ProgramCommand::detect:
        return matchesText(picture, searchSettingsOf(arguments), arguments.threshold,
                           arguments.overlap);
    case ProgramCommand::tolerance:
        return toleranceText(picture, {.disturbance = arguments.swept,
                                       .from = arguments.from,
                                       .to = arguments.to,
                                       .steps = arguments.steps,
                                       .settings = searchSettingsOf(arguments),
                                       .overlapLimit = arguments.overlap});
    case ProgramCommand::search:
        return bestOffsetsText(picture, searchSettingsOf(arguments), arguments.best);
    case ProgramCommand::window:
    case ProgramCommand::help:
    case ProgramCommand::version:
        break;
    }
    return {};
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
    case ProgramCommand::detect:
    case ProgramCommand::tolerance:
        return printListing(arguments);
    case ProgramCommand::window:
        break;
    }
    return 2;
}

} // namespace niteiru
