#include "command_line.h"

#include "best_offsets.h"
#include "offset_search.h"
#include "picture_file.h"
#include "score_table.h"
#include "tiles.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QMap>

#include <array>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>

namespace niteiru {

namespace {

constexpr int MostPasses = 20;
// Every place where the template lies wholly on the picture: 321 x 441.
constexpr int OffsetCount = (PictureWidth - TileSize + 1) * (PictureHeight - TileSize + 1);

const QString ProgramName = QStringLiteral("niteiru");

// The options that choose the command line over the window. The settings are
// among them so that a setting without its command is told as such, not
// taken for the window's unknown option on a machine with no display.
constexpr std::array<std::string_view, 12> CommandLineOptions{
    "--scores", "--search", "--template", "--passes", "--smooth",  "--measure",
    "--best",   "--help",   "--help-all", "-h",       "--version", "-v"};

// A bad argument, found before any picture is read.
struct BadArgument {
    QString message;
};

// What the command line knows, in the order the help lists it.
struct Options {
    QCommandLineOption scores{QStringLiteral("scores"),
                              QStringLiteral("Print the score table and end.")};
    QCommandLineOption search{QStringLiteral("search"),
                              QStringLiteral("Print the best offsets of the template on the "
                                             "picture and end.")};
    QCommandLineOption templ{QStringLiteral("template"),
                             QStringLiteral("The template's tile, 0 to %1 (0).").arg(TileCount - 1),
                             QStringLiteral("K"), QStringLiteral("0")};
    QCommandLineOption passes{QStringLiteral("passes"),
                              QStringLiteral("Smoothing passes, 0 to %1 (2).").arg(MostPasses),
                              QStringLiteral("N"), QStringLiteral("2")};
    QCommandLineOption smooth{QStringLiteral("smooth"),
                              QStringLiteral("What is smoothed: tiles (with --search the whole "
                                             "picture), template, both or none (both)."),
                              QStringLiteral("tiles|template|both|none"), QStringLiteral("both")};
    QCommandLineOption measure{QStringLiteral("measure"),
                               QStringLiteral("With --search, how the template is held against "
                                              "the picture: sad, ssd or zncc (sad)."),
                               QStringLiteral("sad|ssd|zncc"), QStringLiteral("sad")};
    QCommandLineOption best{
        QStringLiteral("best"),
        QStringLiteral("With --search, how many offsets, 1 to %1 (10).").arg(OffsetCount),
        QStringLiteral("M"), QStringLiteral("10")};
};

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

// The value of `option` as a whole number from `low` to `high`; throws
// BadArgument naming it and the range otherwise.
int numberIn(const QCommandLineParser& parser, const QCommandLineOption& option, int low, int high,
             const QString& what) {
    const QString text = parser.value(option);
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high) {
        throw BadArgument{QStringLiteral("invalid %1 '%2': %3 from %4 to %5")
                              .arg(option.names().front(), text, what, QString::number(low),
                                   QString::number(high))};
    }
    return value;
}

// The value of `option` among `choices`; throws BadArgument naming it and
// the choices otherwise.
template <typename Value>
Value choiceOf(const QCommandLineParser& parser, const QCommandLineOption& option,
               const QMap<QString, Value>& choices, const QString& said) {
    const auto choice = choices.find(parser.value(option));
    if (choice == choices.end()) {
        throw BadArgument{QStringLiteral("invalid %1 '%2': %3")
                              .arg(option.names().front(), parser.value(option), said)};
    }
    return *choice;
}

enum class Command { scores, search };

// The command asked for; throws BadArgument when both are, or when an option
// or a picture is given that the command asked for does not take.
Command commandOf(const QCommandLineParser& parser, const Options& options, bool picture) {
    const bool scores = parser.isSet(options.scores);
    const bool search = parser.isSet(options.search);
    if (scores && search) {
        throw BadArgument{QStringLiteral("--scores and --search cannot be asked together")};
    }
    if (!search) {
        for (const QCommandLineOption* option : {&options.measure, &options.best}) {
            if (parser.isSet(*option)) {
                throw BadArgument{
                    QStringLiteral("--%1 needs --search").arg(option->names().front())};
            }
        }
    }
    if (!scores && !search) {
        for (const QCommandLineOption* option :
             {&options.templ, &options.passes, &options.smooth}) {
            if (parser.isSet(*option)) {
                throw BadArgument{
                    QStringLiteral("--%1 needs --scores or --search").arg(option->names().front())};
            }
        }
        if (picture) {
            throw BadArgument{QStringLiteral("a picture needs --scores or --search")};
        }
    }
    return search ? Command::search : Command::scores;
}

// The settings both commands take; throws BadArgument for a bad one.
ComparisonSettings comparisonSettings(const QCommandLineParser& parser, const Options& options) {
    struct Sides {
        bool tiles;
        bool templ;
    };
    static const QMap<QString, Sides> sides{{QStringLiteral("tiles"), {true, false}},
                                            {QStringLiteral("template"), {false, true}},
                                            {QStringLiteral("both"), {true, true}},
                                            {QStringLiteral("none"), {false, false}}};
    ComparisonSettings settings;
    settings.templateRow =
        numberIn(parser, options.templ, 0, TileCount - 1, QStringLiteral("a tile"));
    settings.passes = numberIn(parser, options.passes, 0, MostPasses, QStringLiteral("a number"));
    const Sides side =
        choiceOf(parser, options.smooth, sides, QStringLiteral("tiles, template, both or none"));
    settings.smoothTiles = side.tiles;
    settings.smoothTemplate = side.templ;
    // As the rows show it in an English locale.
    settings.decimalSeparator = ".";
    settings.mostPasses = MostPasses;
    return settings;
}

// One line a tile: its number, its SAD and its result text.
QString scoreTableText(const TBitmap& picture, const ComparisonSettings& settings) {
    QString text;
    for (const ScoreRow& row : scoreTable(picture, settings)) {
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

// What the command prints, for the picture it is given.
using Listing = std::function<QString(const TBitmap&)>;

// The listing of the command asked for; throws BadArgument for a bad setting.
Listing listingOf(const QCommandLineParser& parser, const Options& options, bool picture) {
    const Command command = commandOf(parser, options, picture);
    const ComparisonSettings comparison = comparisonSettings(parser, options);
    if (command == Command::scores) {
        return [comparison](const TBitmap& shown) { return scoreTableText(shown, comparison); };
    }
    static const QMap<QString, SearchMeasure> measures{
        {QStringLiteral("sad"), SearchMeasure::sad},
        {QStringLiteral("ssd"), SearchMeasure::ssd},
        {QStringLiteral("zncc"), SearchMeasure::zncc}};
    SearchSettings search;
    search.comparison = comparison;
    search.measure =
        choiceOf(parser, options.measure, measures, QStringLiteral("sad, ssd or zncc"));
    const int count = numberIn(parser, options.best, 1, OffsetCount, QStringLiteral("a number"));
    return [search, count](const TBitmap& shown) { return bestOffsetsText(shown, search, count); };
}

// Prints the listing of the built-in picture or of the picture file at
// `path`, all of it or nothing; the status to end with.
int printListing(const Listing& listing, const std::optional<QString>& path) {
    try {
        TBitmap picture;
        if (!path) {
            picture = builtInPicture();
        } else {
            const auto opened = openQuietly(*path);
            if (!std::holds_alternative<OpenedPicture>(opened)) {
                return 1;
            }
            picture = std::get<OpenedPicture>(opened).picture;
        }
        // The whole listing first, so that a failure leaves nothing half-written.
        print(stdout, listing(picture));
        if (std::fflush(stdout) != 0) {
            print(stderr, ProgramName + QStringLiteral(": the listing cannot be written\n"));
            return 1;
        }
    } catch (const std::exception& error) {
        print(stderr, ProgramName + QStringLiteral(": ") + QString::fromUtf8(error.what()) +
                          QLatin1Char('\n'));
        return 1;
    }
    return 0;
}

} // namespace

bool asksForCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        for (const std::string_view option : CommandLineOptions) {
            if (argument.starts_with(option) &&
                (argument.size() == option.size() || argument[option.size()] == '=')) {
                return true;
            }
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
                       "result as the window's list shows it, separated by tabs.\n"
                       "With --search, prints the best offsets of the template on the picture\n"
                       "(x 0 to %1, y 0 to %2), the best first, then by y, then by x, one line an\n"
                       "offset: x, y, then the sum of absolute (sad) or squared (ssd) differences\n"
                       "and its result, or the correlation (zncc) with six decimals, separated by\n"
                       "tabs.\n"
                       "The picture is the built-in one, or PICTURE made 360 x 480 gray as the\n"
                       "window makes it: taken pixel for pixel at that size, else scaled to cover\n"
                       "it and cut at the centre.")
            .arg(PictureWidth - TileSize)
            .arg(PictureHeight - TileSize));
    parser.addHelpOption();
    parser.addVersionOption();
    const Options options;
    parser.addOptions({options.scores, options.search, options.templ, options.passes,
                       options.smooth, options.measure, options.best});
    parser.addPositionalArgument(
        QStringLiteral("PICTURE"),
        QStringLiteral("A picture file to use instead of the built-in picture."),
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
    const std::optional<QString> picture =
        pictures.isEmpty() ? std::nullopt : std::optional(pictures.front());

    Listing listing;
    try {
        listing = listingOf(parser, options, picture.has_value());
    } catch (const BadArgument& bad) {
        return usageError(bad.message);
    }
    return printListing(listing, picture);
}

} // namespace niteiru
