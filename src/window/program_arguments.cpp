#include "program_arguments.h"

#include "search/search_surface.h"
#include "smoothing.h"
#include "tiles.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace niteiru {

namespace {

const QString ProgramName = QStringLiteral("niteiru");

// Every place where the template lies wholly on the picture: 321 x 441.
constexpr int OffsetCount = (PictureWidth - TileSize + 1) * (PictureHeight - TileSize + 1);

enum class OptionId { scores, search, templ, passes, smooth, measure, best, fit, help, version };

// One of the program's own options, as --help lists it.
struct ProgramOption {
    OptionId id;
    std::string_view longName;
    // The one-letter name after a single dash, or 0.
    char shortName;
    // What the help calls its value; empty for an option that takes none.
    std::string_view valueName;
};

constexpr std::array<ProgramOption, 10> ProgramOptions{{
    {OptionId::scores, "scores", 0, ""},
    {OptionId::search, "search", 0, ""},
    {OptionId::templ, "template", 0, "K"},
    {OptionId::passes, "passes", 0, "N"},
    {OptionId::smooth, "smooth", 0, "tiles|template|both|none"},
    {OptionId::measure, "measure", 0, "sad|ssd|zncc"},
    {OptionId::best, "best", 0, "M"},
    {OptionId::fit, "fit", 0, "cover|contain"},
    {OptionId::help, "help", 'h', ""},
    {OptionId::version, "version", 'v', ""},
}};

QString helpOf(OptionId id) {
    switch (id) {
    case OptionId::scores:
        return QStringLiteral("Print the score table and end.");
    case OptionId::search:
        return QStringLiteral("Print the best offsets of the template on the picture and end.");
    case OptionId::templ:
        return QStringLiteral("The template's tile, 0 to %1 (0).").arg(TileCount - 1);
    case OptionId::passes:
        return QStringLiteral("Smoothing passes, 0 to %1 (2).").arg(MostSmoothingPasses);
    case OptionId::smooth:
        return QStringLiteral("What is smoothed: tiles (with --search the whole picture), "
                              "template, both or none (both).");
    case OptionId::measure:
        return QStringLiteral("With --search, how the template is held against the picture: "
                              "sad, ssd or zncc (sad).");
    case OptionId::best:
        return QStringLiteral("With --search, how many offsets, 1 to %1 (10).").arg(OffsetCount);
    case OptionId::fit:
        return QStringLiteral("How a picture of another size than 360 x 480 is fitted: scaled to "
                              "cover it and cut at the centre, or scaled to lie inside it with "
                              "gray %1 around (cover).")
            .arg(PaddingGray);
    case OptionId::help:
        return QStringLiteral("Print these options and end.");
    case OptionId::version:
        return QStringLiteral("Print the version and end.");
    }
    return {};
}

// One of Qt's own options for the window, which Qt takes out of the
// arguments itself. Qt reads each after one dash or two.
struct QtOption {
    std::string_view name;
    bool takesValue;
    // Whether Qt also reads the value in the same argument, after "=".
    bool takesJoinedValue = false;
};

constexpr std::array<QtOption, 23> QtOptions{{
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"session", true},
    {"display", true},
    {"name", true},
    {"visual", true},
    {"style", true, true},
    {"stylesheet", true, true},
    {"qmljsdebugger", false, true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
    {"testability", false},
}};

// Text for a message from an argument's bytes, whatever they are.
QString said(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// What the arguments held, before it is judged.
struct Given {
    // The value of each of the program's options given, the last one where
    // an option is given more than once; an empty value for a switch.
    std::vector<std::pair<OptionId, QString>> options;
    // The first of Qt's options given, as written.
    QString qtOption;
    std::vector<QByteArray> positional;

    [[nodiscard]] const QString* value(OptionId id) const {
        const auto found = std::find_if(options.rbegin(), options.rend(),
                                        [id](const auto& option) { return option.first == id; });
        return found == options.rend() ? nullptr : &found->second;
    }
    [[nodiscard]] bool has(OptionId id) const { return value(id) != nullptr; }
};

QString dashed(OptionId id) {
    const auto option = std::find_if(ProgramOptions.begin(), ProgramOptions.end(),
                                     [id](const ProgramOption& each) { return each.id == id; });
    return QStringLiteral("--") + said(option->longName);
}

// Reads the arguments into what they give; a usage error for an option that
// is neither the program's nor Qt's, or a value missing or not taken.
std::variant<Given, UsageError> readGiven(std::span<const char* const> arguments) {
    Given given;
    bool onlyPictures = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument(arguments[i]);
        if (onlyPictures || argument == "-" || !argument.starts_with('-')) {
            given.positional.emplace_back(argument.data(), static_cast<qsizetype>(argument.size()));
            continue;
        }
        if (argument == "--") {
            onlyPictures = true;
            continue;
        }
        const bool doubleDash = argument.starts_with("--");
        const std::string_view written = argument.substr(doubleDash ? 2 : 1);
        const std::size_t equals = written.find('=');
        const std::string_view name = written.substr(0, equals);
        // Whether the value is in the same argument, after "=".
        const bool joined = equals != std::string_view::npos;
        const std::string_view joinedValue = joined ? written.substr(equals + 1) : "";
        const auto own =
            std::find_if(ProgramOptions.begin(), ProgramOptions.end(), [&](const auto& option) {
                return doubleDash ? option.longName == name
                                  : option.shortName != 0 && name.size() == 1 &&
                                        option.shortName == name.front();
            });
        if (own != ProgramOptions.end()) {
            if (own->valueName.empty()) {
                if (joined) {
                    return UsageError{QStringLiteral("%1 takes no value")
                                          .arg(said(argument.substr(0, argument.find('='))))};
                }
                given.options.emplace_back(own->id, QString());
            } else if (joined) {
                given.options.emplace_back(own->id, said(joinedValue));
            } else if (i + 1 < arguments.size()) {
                given.options.emplace_back(own->id, said(arguments[++i]));
            } else {
                return UsageError{QStringLiteral("missing value after '%1'").arg(said(argument))};
            }
            continue;
        }
        const auto qt = std::find_if(QtOptions.begin(), QtOptions.end(),
                                     [&](const QtOption& option) { return option.name == name; });
        const bool takenAsWritten =
            qt != QtOptions.end() &&
            (joined ? qt->takesJoinedValue : qt->takesValue || !qt->takesJoinedValue);
        if (!takenAsWritten) {
            return UsageError{QStringLiteral("unknown option '%1'").arg(said(argument))};
        }
        if (given.qtOption.isEmpty()) {
            given.qtOption = said(argument);
        }
        if (!joined && qt->takesValue) {
            if (i + 1 >= arguments.size()) {
                return UsageError{QStringLiteral("missing value after '%1'").arg(said(argument))};
            }
            ++i;
        }
    }
    return given;
}

// The value of option `id` as a whole number from `low` to `high`, or its
// default; a usage error naming it and the range otherwise.
std::variant<int, UsageError> numberIn(const Given& given, OptionId id, int fallback, int low,
                                       int high, const QString& what) {
    const QString* text = given.value(id);
    if (text == nullptr) {
        return fallback;
    }
    bool ok = false;
    const int value = text->toInt(&ok);
    if (!ok || value < low || value > high) {
        return UsageError{
            QStringLiteral("invalid %1 '%2': %3 from %4 to %5")
                .arg(dashed(id), *text, what, QString::number(low), QString::number(high))};
    }
    return value;
}

// The value of option `id` among `choices`, or `fallback`; a usage error
// naming it and the choices otherwise.
template <typename Value, std::size_t Count>
std::variant<Value, UsageError>
choiceOf(const Given& given, OptionId id, Value fallback,
         const std::array<std::pair<std::string_view, Value>, Count>& choices) {
    const QString* text = given.value(id);
    if (text == nullptr) {
        return fallback;
    }
    QStringList names;
    for (const auto& [name, value] : choices) {
        if (*text == said(name)) {
            return value;
        }
        names << said(name);
    }
    const QString last = names.takeLast();
    return UsageError{QStringLiteral("invalid %1 '%2': %3 or %4")
                          .arg(dashed(id), *text, names.join(QStringLiteral(", ")), last)};
}

// The command that the options ask for; a usage error where they ask for
// two, or give an option to a command that does not take it.
std::variant<ProgramCommand, UsageError> commandOf(const Given& given) {
    if (given.has(OptionId::help)) {
        return ProgramCommand::help;
    }
    if (given.has(OptionId::version)) {
        return ProgramCommand::version;
    }
    const bool scores = given.has(OptionId::scores);
    const bool search = given.has(OptionId::search);
    if (scores && search) {
        return UsageError{QStringLiteral("--scores and --search cannot be asked together")};
    }
    if (!search) {
        for (const OptionId option : {OptionId::measure, OptionId::best}) {
            if (given.has(option)) {
                return UsageError{QStringLiteral("%1 needs --search").arg(dashed(option))};
            }
        }
    }
    if (!scores && !search) {
        for (const OptionId option : {OptionId::templ, OptionId::passes, OptionId::smooth}) {
            if (given.has(option)) {
                return UsageError{
                    QStringLiteral("%1 needs --scores or --search").arg(dashed(option))};
            }
        }
        return ProgramCommand::window;
    }
    if (!given.qtOption.isEmpty()) {
        return UsageError{QStringLiteral("%1 is an option of the window, not of %2")
                              .arg(given.qtOption, scores ? QStringLiteral("--scores")
                                                          : QStringLiteral("--search"))};
    }
    return scores ? ProgramCommand::scores : ProgramCommand::search;
}

struct Sides {
    bool tiles;
    bool templ;
};

constexpr std::array<std::pair<std::string_view, Sides>, 4> SideChoices{{
    {"tiles", {true, false}},
    {"template", {false, true}},
    {"both", {true, true}},
    {"none", {false, false}},
}};

constexpr std::array<std::pair<std::string_view, PictureFit>, 2> FitChoices{{
    {"cover", PictureFit::cover},
    {"contain", PictureFit::contain},
}};

constexpr std::array<std::pair<std::string_view, SearchMeasure>, 3> MeasureChoices{{
    {"sad", SearchMeasure::sad},
    {"ssd", SearchMeasure::ssd},
    {"zncc", SearchMeasure::zncc},
}};

// Judges the settings of the command line's commands into `arguments`.
std::optional<UsageError> readSettings(const Given& given, ProgramArguments& arguments) {
    const auto templ =
        numberIn(given, OptionId::templ, 0, 0, TileCount - 1, QStringLiteral("a tile"));
    const auto passes =
        numberIn(given, OptionId::passes, 2, 0, MostSmoothingPasses, QStringLiteral("a number"));
    const auto sides = choiceOf(given, OptionId::smooth, Sides{true, true}, SideChoices);
    const auto measure = choiceOf(given, OptionId::measure, SearchMeasure::sad, MeasureChoices);
    const auto best =
        numberIn(given, OptionId::best, 10, 1, OffsetCount, QStringLiteral("a number"));
    for (const UsageError* error :
         {std::get_if<UsageError>(&templ), std::get_if<UsageError>(&passes),
          std::get_if<UsageError>(&sides), std::get_if<UsageError>(&measure),
          std::get_if<UsageError>(&best)}) {
        if (error != nullptr) {
            return *error;
        }
    }
    arguments.comparison = {.templateRow = std::get<int>(templ),
                            .passes = std::get<int>(passes),
                            .smoothTiles = std::get<Sides>(sides).tiles,
                            .smoothTemplate = std::get<Sides>(sides).templ};
    arguments.measure = std::get<SearchMeasure>(measure);
    arguments.best = std::get<int>(best);
    return std::nullopt;
}

// The help's lines are no wider than a terminal's 80 columns.
constexpr qsizetype HelpWidth = 79;

// `text` in lines of at most `width` characters, broken between words, each
// line after the first indented by `indent` spaces.
QString wrapped(const QString& text, qsizetype width, qsizetype indent) {
    QStringList lines{QString()};
    for (const QString& word : text.split(QLatin1Char(' '))) {
        QString& line = lines.back();
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << word;
        } else {
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
    }
    return lines.join(QLatin1Char('\n') + QString(indent, QLatin1Char(' ')));
}

} // namespace

std::variant<ProgramArguments, UsageError>
readProgramArguments(std::span<const char* const> arguments) {
    const auto read = readGiven(arguments);
    if (const auto* error = std::get_if<UsageError>(&read)) {
        return *error;
    }
    const Given& given = std::get<Given>(read);
    const auto command = commandOf(given);
    if (const auto* error = std::get_if<UsageError>(&command)) {
        return *error;
    }
    ProgramArguments program;
    program.command = std::get<ProgramCommand>(command);
    if (program.command == ProgramCommand::help || program.command == ProgramCommand::version) {
        return program;
    }
    if (given.positional.size() > 1) {
        return UsageError{
            QStringLiteral("unexpected argument '%1'").arg(QString::fromUtf8(given.positional[1]))};
    }
    if (!given.positional.empty()) {
        program.picture = given.positional.front();
    }
    const auto fit = choiceOf(given, OptionId::fit, PictureFit::cover, FitChoices);
    if (const auto* error = std::get_if<UsageError>(&fit)) {
        return *error;
    }
    program.fit = std::get<PictureFit>(fit);
    if (program.command != ProgramCommand::window) {
        if (const std::optional<UsageError> error = readSettings(given, program)) {
            return *error;
        }
    }
    return program;
}

QString helpText() {
    QStringList lines{
        QStringLiteral("Usage: %1 [--fit F] [PICTURE]").arg(ProgramName),
        QStringLiteral("       %1 --scores [--template K] [--passes N] [--smooth S] [--fit F]")
            .arg(ProgramName),
        QStringLiteral("               [PICTURE]"),
        QStringLiteral("       %1 --search [--template K] [--passes N] [--smooth S]")
            .arg(ProgramName),
        QStringLiteral("               [--measure M] [--best M] [--fit F] [PICTURE]"),
        QString(),
        QStringLiteral("See how alike the tiles of a gray picture are."),
        QStringLiteral("With no command, opens the window, which also takes Qt's own options,"),
        QStringLiteral("such as -platform, -display and -style."),
        QStringLiteral("With --scores, prints every tile of the picture against the template,"),
        QStringLiteral("one line a tile: its number, its sum of absolute differences and its"),
        QStringLiteral("result as the window's list shows it, separated by tabs."),
        QStringLiteral("With --search, prints the best offsets of the template on the picture"),
        QStringLiteral("(x 0 to %1, y 0 to %2), the best first, then by y, then by x, one line an")
            .arg(PictureWidth - TileSize)
            .arg(PictureHeight - TileSize),
        QStringLiteral("offset: x, y, then the sum of absolute (sad) or squared (ssd) differences"),
        QStringLiteral("and its result, or the correlation (zncc) with six decimals, separated by"),
        QStringLiteral("tabs."),
        QStringLiteral("The picture is the built-in one, or PICTURE made 360 x 480 gray as the"),
        QStringLiteral("window makes it: taken pixel for pixel at that size, else scaled to cover"),
        QStringLiteral("it and cut at the centre, or with --fit contain scaled to lie inside it."),
        QString(),
        QStringLiteral("Options:"),
    };
    std::vector<std::pair<QString, QString>> entries;
    for (const ProgramOption& option : ProgramOptions) {
        QString names = option.shortName != 0
                            ? QStringLiteral("-%1, ").arg(QLatin1Char(option.shortName))
                            : QString();
        names += QStringLiteral("--") + said(option.longName);
        if (!option.valueName.empty()) {
            names += QLatin1Char(' ') + said(option.valueName);
        }
        entries.emplace_back(names, helpOf(option.id));
    }
    entries.emplace_back(QStringLiteral("PICTURE"),
                         QStringLiteral("A picture file to use instead of the built-in picture."));
    qsizetype width = 0;
    for (const auto& entry : entries) {
        width = std::max(width, entry.first.size());
    }
    const qsizetype indent = width + 4;
    for (const auto& [names, help] : entries) {
        if (names == QStringLiteral("PICTURE")) {
            lines << QString() << QStringLiteral("Arguments:");
        }
        lines << QStringLiteral("  ") + names.leftJustified(width + 2) +
                     wrapped(help, HelpWidth - indent, indent);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString usageErrorText(const UsageError& error) {
    return ProgramName + QStringLiteral(": ") + error.message + QStringLiteral("\nTry '") +
           ProgramName + QStringLiteral(" --help' for more information.\n");
}

} // namespace niteiru
