#include "command_line.h"

#include "picture_file.h"
#include "score_table.h"
#include "tiles.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QMap>

#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>
#include <variant>

namespace niteiru {

namespace {

constexpr int MostPasses = 20;

const QString ProgramName = QStringLiteral("niteiru");

void print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

// A bad argument: said on standard error with the way to help, status 2.
int usageError(const QString& message) {
    print(stderr, ProgramName + QStringLiteral(": ") + message + QStringLiteral("\nTry '") +
                      ProgramName + QStringLiteral(" --help' for more information.\n"));
    return 2;
}

// The picture file named, or the problem said on standard error. Qt's image
// readers' warnings ("Premature end of JPEG file") are left unsaid: the
// problem's sentence tells a script's reader what they would only hint at.
std::variant<OpenedPicture, PictureFileError> openQuietly(const QString& path) {
    struct QuietMessages {
        QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        ~QuietMessages() { qInstallMessageHandler(previous); }
    };
    auto opened = [&] {
        const QuietMessages quiet;
        return openPictureFile(path);
    }();
    if (const auto* error = std::get_if<PictureFileError>(&opened)) {
        print(stderr,
              ProgramName + QStringLiteral(": ") + problemMessage(*error) + QLatin1Char('\n'));
    }
    return opened;
}

// `text` as a whole number from `low` to `high`, or nothing.
std::optional<int> numberIn(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

} // namespace

bool asksForCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--scores" || argument == "--help" || argument == "--help-all" ||
            argument == "-h" || argument == "--version" || argument == "-v") {
            return true;
        }
    }
    return false;
}

int runCommandLine(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(ProgramName);
    QCoreApplication::setApplicationVersion(QStringLiteral(NITEIRU_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("See how alike the tiles of a gray picture are.\n"
                       "With --scores, prints every tile of the picture against the template,\n"
                       "one line a tile: its number, its sum of absolute differences and its\n"
                       "result as the window's list shows it, separated by tabs. The picture is\n"
                       "the built-in one, or PICTURE made 360 x 480 gray as the window makes it:\n"
                       "taken pixel for pixel at that size, else scaled to cover it and cut at\n"
                       "the centre."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption scores(QStringLiteral("scores"),
                                    QStringLiteral("Print the score table and end."));
    const QCommandLineOption templ(QStringLiteral("template"),
                                   QStringLiteral("The template's tile, 0 to 107 (0)."),
                                   QStringLiteral("K"), QStringLiteral("0"));
    const QCommandLineOption passes(QStringLiteral("passes"),
                                    QStringLiteral("Smoothing passes, 0 to 20 (2)."),
                                    QStringLiteral("N"), QStringLiteral("2"));
    const QCommandLineOption smooth(QStringLiteral("smooth"),
                                    QStringLiteral("What is smoothed: tiles, template, both or "
                                                   "none (both)."),
                                    QStringLiteral("tiles|template|both|none"),
                                    QStringLiteral("both"));
    parser.addOptions({scores, templ, passes, smooth});
    parser.addPositionalArgument(
        QStringLiteral("PICTURE"),
        QStringLiteral("A picture file to score instead of the built-in picture."),
        QStringLiteral("[PICTURE]"));

    if (!parser.parse(QCoreApplication::arguments())) {
        return usageError(parser.errorText());
    }
    if (parser.isSet(QStringLiteral("help"))) {
        print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        print(stdout, ProgramName + QLatin1Char(' ') + QCoreApplication::applicationVersion() +
                          QLatin1Char('\n'));
        return 0;
    }
    const QStringList pictures = parser.positionalArguments();
    if (pictures.size() > 1) {
        return usageError(QStringLiteral("unexpected argument '%1'").arg(pictures.at(1)));
    }
    if (!parser.isSet(scores)) {
        for (const QCommandLineOption* option : {&templ, &passes, &smooth}) {
            if (parser.isSet(*option)) {
                return usageError(
                    QStringLiteral("--%1 needs --scores").arg(option->names().front()));
            }
        }
        if (!pictures.isEmpty()) {
            return usageError(QStringLiteral("a picture needs --scores"));
        }
    }

    ComparisonSettings settings;
    const std::optional<int> templateRow = numberIn(parser.value(templ), 0, TileCount - 1);
    if (!templateRow) {
        return usageError(QStringLiteral("invalid template '%1': a tile from 0 to %2")
                              .arg(parser.value(templ))
                              .arg(TileCount - 1));
    }
    const std::optional<int> passCount = numberIn(parser.value(passes), 0, MostPasses);
    if (!passCount) {
        return usageError(QStringLiteral("invalid passes '%1': a number from 0 to %2")
                              .arg(parser.value(passes))
                              .arg(MostPasses));
    }
    static const QMap<QString, std::pair<bool, bool>> sides{
        {QStringLiteral("tiles"), {true, false}},
        {QStringLiteral("template"), {false, true}},
        {QStringLiteral("both"), {true, true}},
        {QStringLiteral("none"), {false, false}}};
    const auto side = sides.find(parser.value(smooth));
    if (side == sides.end()) {
        return usageError(QStringLiteral("invalid smooth '%1': tiles, template, both or none")
                              .arg(parser.value(smooth)));
    }
    settings.templateRow = *templateRow;
    settings.passes = *passCount;
    settings.smoothTiles = side->first;
    settings.smoothTemplate = side->second;
    // As the rows show it in an English locale.
    settings.decimalSeparator = ".";
    settings.mostPasses = MostPasses;

    try {
        TBitmap picture;
        if (pictures.isEmpty()) {
            picture = builtInPicture();
        } else {
            const auto opened = openQuietly(pictures.front());
            if (!std::holds_alternative<OpenedPicture>(opened)) {
                return 1;
            }
            picture = std::get<OpenedPicture>(opened).picture;
        }
        // The whole table first, so that a failure leaves nothing half-written.
        QString table;
        for (const ScoreRow& row : scoreTable(picture, settings)) {
            table += QStringLiteral("%1\t%2\t%3\n")
                         .arg(row.tile)
                         .arg(row.sad)
                         .arg(QString::fromStdString(row.resultText));
        }
        print(stdout, table);
        if (std::fflush(stdout) != 0) {
            print(stderr, ProgramName + QStringLiteral(": the table cannot be written\n"));
            return 1;
        }
    } catch (const std::exception& error) {
        print(stderr, ProgramName + QStringLiteral(": ") + QString::fromUtf8(error.what()) +
                          QLatin1Char('\n'));
        return 1;
    }
    return 0;
}

} // namespace niteiru
