/*
 * Turns the command line into one checked ProgramArguments or a UsageError, and writes the help
 * and the text of a usage error. readProgramArguments leads the way: readGiven sorts the raw
 * arguments into a Given without judging their values, commandOf settles the command and refuses
 * options that do not go with it, and readSettings, with readDisturbances and readSweep, checks
 * each value and stores it. Each step hands back either its result or an error, and the first
 * error ends the reading. The ProgramOptions table is shared by the parsing, the check against the
 * command and the help, so these agree on what options there are.
 */
#include "program_arguments.h"

#include "search/picture_disturbance.h"
#include "search/search_surface.h"
#include "search/template_sampling.h"
#include "search/tolerance_sweep.h"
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

// Identifies an option independently of its spelling. It is templ rather than template because the
// latter is a C++ keyword. A new value also needs a row in ProgramOptions, which dashed relies on,
// and a case in helpOf.
enum class OptionId {
    scores,
    search,
    detect,
    tolerance,
    templ,
    region,
    passes,
    smooth,
    measure,
    best,
    threshold,
    overlap,
    contrast,
    rotation,
    scale,
    brightness,
    noise,
    from,
    to,
    steps,
    fit,
    help,
    version
};

// The commands of the command line, as bits of what an option goes with.
constexpr unsigned Scores = 1U << 0U;
constexpr unsigned Search = 1U << 1U;
constexpr unsigned Detect = 1U << 2U;
constexpr unsigned Tolerance = 1U << 3U;
// The three commands that place a template on the picture, 2 | 4 | 8 = 14. Scores is left out
// because it compares whole tiles, so an option marked Searches is refused with --scores.
constexpr unsigned Searches = Search | Detect | Tolerance;

// One of the program's own options, as --help lists it.
struct ProgramOption {
    OptionId id;
    // Written without dashes, as readGiven compares it after taking them off; dashed puts them
    // back for messages.
    std::string_view longName;
    // The one-letter name after a single dash, or 0.
    char shortName;
    // What the help calls its value; empty for an option that takes none.
    std::string_view valueName;
    // The commands that take it; 0 for a command and for what every use of
    // the program takes.
    unsigned takenBy = 0;
};

// The order of the rows is the order of the help, and it also decides which option commandOf names
// when several do not fit the command. The count must match the rows: one row too many does not
// compile, while one too few leaves an entry with an empty name and the id of scores.
constexpr std::array<ProgramOption, 23> ProgramOptions{{
    {OptionId::scores, "scores", 0, ""},
    {OptionId::search, "search", 0, ""},
    {OptionId::detect, "detect", 0, ""},
    {OptionId::tolerance, "tolerance", 0, "DISTURBANCE"},
    {OptionId::templ, "template", 0, "K", Scores | Searches},
    {OptionId::region, "region", 0, "X,Y,W,H", Searches},
    {OptionId::passes, "passes", 0, "N", Scores | Searches},
    {OptionId::smooth, "smooth", 0, "tiles|template|both|none", Scores | Searches},
    {OptionId::measure, "measure", 0, "sad|ssd|zncc", Search | Detect},
    {OptionId::best, "best", 0, "M", Search},
    {OptionId::threshold, "threshold", 0, "T", Detect},
    {OptionId::overlap, "overlap", 0, "O", Detect | Tolerance},
    {OptionId::contrast, "contrast", 0, "G", Searches},
    {OptionId::rotation, "rotation", 0, "D", Searches},
    {OptionId::scale, "scale", 0, "S", Searches},
    {OptionId::brightness, "brightness", 0, "B", Searches},
    {OptionId::noise, "noise", 0, "SIGMA", Searches},
    {OptionId::from, "from", 0, "A", Tolerance},
    {OptionId::to, "to", 0, "B", Tolerance},
    {OptionId::steps, "steps", 0, "N", Tolerance},
    {OptionId::fit, "fit", 0, "cover|contain"},
    {OptionId::help, "help", 'h', ""},
    {OptionId::version, "version", 'v', ""},
}};

// The commands, each with the option that asks for it and its bit.
struct CommandOption {
    OptionId option;
    ProgramCommand command;
    // Tested against takenBy of a ProgramOption to tell whether this command takes that option.
    unsigned bit;
};

// The order here is the order in which messages name the commands, as in "--search or --detect".
constexpr std::array<CommandOption, 4> CommandOptions{{
    {OptionId::scores, ProgramCommand::scores, Scores},
    {OptionId::search, ProgramCommand::search, Search},
    {OptionId::detect, ProgramCommand::detect, Detect},
    {OptionId::tolerance, ProgramCommand::tolerance, Tolerance},
}};

// The number or word in parentheses at the end of a text is the default. Most limits are filled in
// from the constants that the checks use, but the defaults 0, 2, both, sad and 10 are written out
// by hand and must be kept equal to the fallbacks in readSettings.
QString helpOf(OptionId id) {
    switch (id) {
    case OptionId::scores:
        return QStringLiteral("Print the score table and end.");
    case OptionId::search:
        return QStringLiteral("Print the best offsets of the template on the picture and end.");
    case OptionId::detect:
        return QStringLiteral("Print every match of the template on the picture once and end.");
    case OptionId::tolerance:
        return QStringLiteral("Sweep contrast, rotation, scale, brightness or noise from --from "
                              "to --to in --steps steps and print, for each, how every measure "
                              "scores the template's own place and the best place elsewhere, "
                              "and end.");
    case OptionId::templ:
        return QStringLiteral("The template's tile, 0 to %1 (0).").arg(TileCount - 1);
    case OptionId::region:
        return QStringLiteral("Take the template from the picture at X,Y, W x H pixels (%1 to %2 "
                              "a side), instead of a tile.")
            .arg(LeastTemplateSide)
            .arg(MostTemplateSide);
    case OptionId::passes:
        return QStringLiteral("Smoothing passes, 0 to %1 (2).").arg(MostSmoothingPasses);
    case OptionId::smooth:
        return QStringLiteral("What is smoothed: tiles (when searching, the whole picture), "
                              "template, both or none (both).");
    case OptionId::measure:
        return QStringLiteral("With --search and --detect, how the template is held against the "
                              "picture: sad, ssd or zncc (sad).");
    case OptionId::best:
        return QStringLiteral("With --search, how many offsets, 1 to %1 (10).").arg(OffsetCount);
    case OptionId::threshold:
        return QStringLiteral("With --detect, the least score of a match, 0 to 1, for zncc -1 to "
                              "1 (%1 for sad and zncc, %2 for ssd).")
            .arg(defaultThreshold(SearchMeasure::sad))
            .arg(defaultThreshold(SearchMeasure::ssd));
    case OptionId::overlap:
        return QStringLiteral("With --detect and --tolerance, how much two boxes may overlap, as "
                              "intersection over union from 0 to 1, and still be two places "
                              "(%1).")
            .arg(DefaultOverlapLimit);
    case OptionId::contrast:
        return QStringLiteral("The template's contrast stretched by G, %1 to %2 (1).")
            .arg(LeastContrastGain)
            .arg(MostContrastGain);
    case OptionId::rotation:
        // One argument fills both places, since arg replaces every occurrence of the same marker:
        // a limit of 30 would read "-30 to 30".
        return QStringLiteral("The template turned D degrees counterclockwise, -%1 to %1 (0).")
            .arg(MostTurnDegrees);
    case OptionId::scale:
        return QStringLiteral("The template magnified S times, %1 to %2 (1).")
            .arg(LeastTemplateScale)
            .arg(MostTemplateScale);
    case OptionId::brightness:
        return QStringLiteral("The template made B gray levels lighter, -%1 to %1 (0).")
            .arg(MostBrightnessShift);
    case OptionId::noise:
        return QStringLiteral("Noise of standard deviation SIGMA gray levels added to the "
                              "picture, 0 to %1, drawn from the fixed seed 0x%2 (0).")
            .arg(MostNoise)
            .arg(QString::number(NoiseSeed, 16));
    case OptionId::from:
        return QStringLiteral("With --tolerance, the first value of the sweep.");
    case OptionId::to:
        return QStringLiteral("With --tolerance, the last value of the sweep.");
    case OptionId::steps:
        return QStringLiteral("With --tolerance, how many values, 1 to %1.").arg(MostSweepSteps);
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
    // Reached only by a value that is no enumerator; the switch has no default, so a compiler can
    // warn when a new option lacks its text.
    return {};
}

// One of Qt's own options for the window, which Qt takes out of the
// arguments itself. Qt reads each after one dash or two.
struct QtOption {
    // Without dashes, as readGiven compares it after taking off one or two.
    std::string_view name;
    bool takesValue;
    // Whether Qt also reads the value in the same argument, after "=".
    bool takesJoinedValue = false;
};

// A row says which spellings pass: -display takes its value from the next argument only, -style
// from either place, -qmljsdebugger only after "=", and -reverse has none. An option missing here
// is reported as unknown before Qt could see it.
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
    // Bytes that are not valid UTF-8 become replacement characters, so the result serves for
    // messages and option values but could not be turned back into the same file name.
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// What the arguments held, before it is judged.
struct Given {
    // The value of each of the program's options given, the last one where
    // an option is given more than once; an empty value for a switch.
    std::vector<std::pair<OptionId, QString>> options;
    // The first of Qt's options given, as written.
    QString qtOption;
    // Kept as bytes, not as text, so that a file name that is not valid UTF-8 still reaches the
    // caller unchanged.
    std::vector<QByteArray> positional;

    // Searches from the back, which is what makes the last of repeated options win. Null means the
    // option was not given, while a switch gives a pointer to an empty string. The pointer leads
    // into the options vector and holds only until that vector changes or goes away.
    [[nodiscard]] const QString* value(OptionId id) const {
        const auto found = std::find_if(options.rbegin(), options.rend(),
                                        [id](const auto& option) { return option.first == id; });
        return found == options.rend() ? nullptr : &found->second;
    }
    [[nodiscard]] bool has(OptionId id) const { return value(id) != nullptr; }
};

// The search result is used without a check, so each id passed in must have a row in
// ProgramOptions.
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
    // Starts at 1 because argument 0 is the program's own name.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument(arguments[i]);
        // A lone "-" and an empty argument count as positional too, and so does everything after
        // "--", which lets a picture whose name begins with a dash be given.
        if (onlyPictures || argument == "-" || !argument.starts_with('-')) {
            given.positional.emplace_back(argument.data(), static_cast<qsizetype>(argument.size()));
            continue;
        }
        if (argument == "--") {
            onlyPictures = true;
            continue;
        }
        const bool doubleDash = argument.starts_with("--");
        // For "--fit=contain" this leaves "fit=contain"; the first "=" is at 3, so the name is
        // "fit" and the joined value "contain". Later "=" signs stay in the value. Without any
        // "=", equals is npos and the name is the whole of it.
        const std::string_view written = argument.substr(doubleDash ? 2 : 1);
        const std::size_t equals = written.find('=');
        const std::string_view name = written.substr(0, equals);
        // Whether the value is in the same argument, after "=".
        const bool joined = equals != std::string_view::npos;
        const std::string_view joinedValue = joined ? written.substr(equals + 1) : "";
        // Two dashes match only long names and one dash only a short name of a single letter:
        // "--help" and "-h" are found, "-help" and "--h" are not. What is not found here is looked
        // up among Qt's options next.
        const auto own =
            std::find_if(ProgramOptions.begin(), ProgramOptions.end(), [&](const auto& option) {
                return doubleDash ? option.longName == name
                                  : option.shortName != 0 && name.size() == 1 &&
                                        option.shortName == name.front();
            });
        if (own != ProgramOptions.end()) {
            if (own->valueName.empty()) {
                if (joined) {
                    // Cut at the "=", so that "--search=5" is reported as "--search takes no
                    // value".
                    return UsageError{QStringLiteral("%1 takes no value")
                                          .arg(said(argument.substr(0, argument.find('='))))};
                }
                given.options.emplace_back(own->id, QString());
            } else if (joined) {
                // "--fit=" gives an empty value here, which still counts as given and is refused
                // when the value is judged.
                given.options.emplace_back(own->id, said(joinedValue));
            } else if (i + 1 < arguments.size()) {
                // The next argument is the value whatever it begins with, so that "--brightness
                // -20" works. Moving i on keeps it from being read again as an option or a
                // picture.
                given.options.emplace_back(own->id, said(arguments[++i]));
            } else {
                return UsageError{QStringLiteral("missing value after '%1'").arg(said(argument))};
            }
            continue;
        }
        const auto qt = std::find_if(QtOptions.begin(), QtOptions.end(),
                                     [&](const QtOption& option) { return option.name == name; });
        // With "=", the option must take a joined value. Without it, the option must either take
        // its value from the next argument or take none at all. So "-style=x", "-style x" and
        // "-reverse" pass, while "-display=x", "-reverse=1" and a bare "-qmljsdebugger" are
        // unknown options.
        const bool takenAsWritten =
            qt != QtOptions.end() &&
            (joined ? qt->takesJoinedValue : qt->takesValue || !qt->takesJoinedValue);
        if (!takenAsWritten) {
            return UsageError{QStringLiteral("unknown option '%1'").arg(said(argument))};
        }
        // One is enough, since commandOf only needs an example to name when a command is asked for
        // as well.
        if (given.qtOption.isEmpty()) {
            given.qtOption = said(argument);
        }
        // The value itself is not kept, as Qt reads it for itself. It must still be stepped over,
        // or the "x" of "-display x" would be taken for the picture.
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
        // The default is returned as it stands, without being held against the range.
        return fallback;
    }
    bool ok = false;
    const int value = text->toInt(&ok);
    // An empty text, a fraction, a word and a number too large for an int all make toInt report
    // failure, so they get the same message as a number outside the range.
    if (!ok || value < low || value > high) {
        // All places are filled by a single call of arg, so a "%1" that the user typed as the
        // value is shown as it is and not replaced in turn.
        return UsageError{
            QStringLiteral("invalid %1 '%2': %3 from %4 to %5")
                .arg(dashed(id), *text, what, QString::number(low), QString::number(high))};
    }
    return value;
}

// The value of option `id` as a number from `low` to `high`, or its
// default; a usage error naming it and the range otherwise.
std::variant<double, UsageError> decimalIn(const Given& given, OptionId id, double fallback,
                                           double low, double high, const QString& what) {
    const QString* text = given.value(id);
    if (text == nullptr) {
        return fallback;
    }
    bool ok = false;
    const double value = text->toDouble(&ok);
    if (!ok || !(value >= low && value <= high)) {
        return UsageError{
            QStringLiteral("invalid %1 '%2': %3 from %4 to %5")
                .arg(dashed(id), *text, what, QString::number(low), QString::number(high))};
    }
    return value;
}

// The rectangle of --region, when given; a usage error naming it when it is
// not four whole numbers, or not a rectangle that a template can be taken
// from.
std::variant<std::optional<TemplateRegion>, UsageError> regionOf(const Given& given) {
    const QString* text = given.value(OptionId::region);
    if (text == nullptr) {
        return std::nullopt;
    }
    const auto invalid = [&](const QString& why) {
        return UsageError{QStringLiteral("invalid --region '%1': %2").arg(*text, why)};
    };
    const QStringList parts = text->split(QLatin1Char(','));
    std::array<int, 4> numbers{};
    // With a wrong number of parts ok starts false and the loop never runs, so parts is not read
    // past its end. Otherwise toInt sets ok for each part and the first failure stops the loop:
    // "10,20,64" fails by its count, "10,20,64,x" at the fourth number.
    bool ok = parts.size() == static_cast<qsizetype>(numbers.size());
    for (std::size_t i = 0; ok && i < numbers.size(); ++i) {
        numbers[i] = parts[static_cast<qsizetype>(i)].toInt(&ok);
    }
    if (!ok) {
        return invalid(QStringLiteral("X,Y,W,H, four whole numbers separated by commas"));
    }
    const TemplateRegion region{numbers[0], numbers[1], numbers[2], numbers[3]};
    // The sides are judged before the position, which makes the subtractions of the next check
    // small and sure not to overflow.
    for (const int side : {region.width, region.height}) {
        if (side < LeastTemplateSide || side > MostTemplateSide) {
            return invalid(QStringLiteral("sides from %1 to %2 pixels")
                               .arg(LeastTemplateSide)
                               .arg(MostTemplateSide));
        }
    }
    // The width is subtracted from the picture rather than added to x, since x may be any int and
    // the sum could overflow. On a picture 360 wide, a region 100 wide may have x from 0 to 260.
    if (region.x < 0 || region.y < 0 || region.x > PictureWidth - region.width ||
        region.y > PictureHeight - region.height) {
        return invalid(QStringLiteral("not wholly on the %1 x %2 picture")
                           .arg(PictureWidth)
                           .arg(PictureHeight));
    }
    return region;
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
    // The names passed over are gathered on the way, so when nothing matches the list is complete
    // for the message. The match is exact, including upper and lower case.
    for (const auto& [name, value] : choices) {
        if (*text == said(name)) {
            return value;
        }
        names << said(name);
    }
    // Taken off so that the last name can follow "or": "sad, ssd or zncc". This needs at least one
    // choice in the array.
    const QString last = names.takeLast();
    return UsageError{QStringLiteral("invalid %1 '%2': %3 or %4")
                          .arg(dashed(id), *text, names.join(QStringLiteral(", ")), last)};
}

// The commands that take an option: "--search or --detect".
QString commandsTaking(unsigned takenBy) {
    QStringList names;
    for (const CommandOption& each : CommandOptions) {
        if ((takenBy & each.bit) != 0) {
            names << dashed(each.option);
        }
    }
    // takenBy must hold the bit of at least one command, or there would be no last name to take;
    // commandOf asks only for options where it is not 0. One command gives "--search", three give
    // "--search, --detect or --tolerance".
    const QString last = names.takeLast();
    return names.isEmpty() ? last
                           : names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// The command that the options ask for; a usage error where they ask for
// two, or give an option to a command that does not take it.
std::variant<ProgramCommand, UsageError> commandOf(const Given& given) {
    // Help, then version, wins over everything checked below, so "--help --scores --search" prints
    // the help instead of complaining about two commands. Errors found by readGiven still come
    // first.
    if (given.has(OptionId::help)) {
        return ProgramCommand::help;
    }
    if (given.has(OptionId::version)) {
        return ProgramCommand::version;
    }
    const CommandOption* asked = nullptr;
    for (const CommandOption& each : CommandOptions) {
        if (!given.has(each.option)) {
            continue;
        }
        if (asked != nullptr) {
            return UsageError{QStringLiteral("%1 and %2 cannot be asked together")
                                  .arg(dashed(asked->option), dashed(each.option))};
        }
        asked = &each;
    }
    // Runs before the return for the window, so that an option of a command given alone is refused
    // and not ignored: "--best 5" without a command says "--best needs --search". Options whose
    // takenBy is 0, such as --fit, are left out of the check.
    for (const ProgramOption& option : ProgramOptions) {
        if (option.takenBy != 0 && given.has(option.id) &&
            (asked == nullptr || (option.takenBy & asked->bit) == 0)) {
            return UsageError{QStringLiteral("%1 needs %2")
                                  .arg(dashed(option.id), commandsTaking(option.takenBy))};
        }
    }
    if (asked == nullptr) {
        return ProgramCommand::window;
    }
    // Only the window takes Qt's options, and that case has already returned above.
    if (!given.qtOption.isEmpty()) {
        return UsageError{QStringLiteral("%1 is an option of the window, not of %2")
                              .arg(given.qtOption, dashed(asked->option))};
    }
    // Both say where the template comes from, so together they would contradict each other. With
    // --scores, --region was already refused above.
    if (given.has(OptionId::region) && given.has(OptionId::templ)) {
        return UsageError{QStringLiteral("--region and --template cannot be asked together")};
    }
    return asked->command;
}

// What a word after --smooth stands for: one flag for the tiles and one for the template.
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

// Used twice: as the words that --tolerance accepts, and as the list that readDisturbances walks
// through. A disturbance without a row could be neither swept nor set by its own option.
constexpr std::array<std::pair<std::string_view, Disturbance>, 5> DisturbanceChoices{{
    {"contrast", Disturbance::contrast},
    {"rotation", Disturbance::rotation},
    {"scale", Disturbance::scale},
    {"brightness", Disturbance::brightness},
    {"noise", Disturbance::noise},
}};

// The option that sets a disturbance, and what its value is called in a
// message.
struct DisturbanceOption {
    OptionId option;
    // Follows "invalid --option 'value': " in a message and is followed by the range, as in "a
    // gain from ... to ...".
    const char* what;
};

DisturbanceOption optionOf(Disturbance disturbance) {
    switch (disturbance) {
    case Disturbance::contrast:
        return {OptionId::contrast, "a gain"};
    case Disturbance::rotation:
        return {OptionId::rotation, "degrees"};
    case Disturbance::scale:
        return {OptionId::scale, "a factor"};
    case Disturbance::brightness:
        return {OptionId::brightness, "gray levels"};
    case Disturbance::noise:
        return {OptionId::noise, "a standard deviation"};
    }
    // For a value that is no enumerator; each named disturbance has returned from the switch.
    return {OptionId::contrast, "a gain"};
}

// The value of option `id` as a value of `disturbance` (whole gray levels
// for brightness), or `fallback`.
std::variant<double, UsageError> disturbanceValue(const Given& given, OptionId id,
                                                  Disturbance disturbance, double fallback) {
    const DisturbanceRange range = rangeOf(disturbance);
    const QString what = QString::fromLatin1(optionOf(disturbance).what);
    // Brightness goes through numberIn so that a fraction such as "2.5" is refused rather than
    // rounded. The result becomes a double again only because all disturbances share one return
    // type.
    if (disturbance == Disturbance::brightness) {
        const auto level =
            numberIn(given, id, static_cast<int>(fallback), static_cast<int>(range.least),
                     static_cast<int>(range.most), QStringLiteral("whole ") + what);
        if (const auto* error = std::get_if<UsageError>(&level)) {
            return *error;
        }
        return static_cast<double>(std::get<int>(level));
    }
    return decimalIn(given, id, fallback, range.least, range.most, what);
}

// Judges the disturbances and the template's rectangle into `arguments`.
std::optional<UsageError> readDisturbances(const Given& given, ProgramArguments& arguments) {
    const auto region = regionOf(given);
    if (const auto* error = std::get_if<UsageError>(&region)) {
        return *error;
    }
    arguments.region = std::get<std::optional<TemplateRegion>>(region);
    for (const auto& [name, disturbance] : DisturbanceChoices) {
        const auto value = disturbanceValue(given, optionOf(disturbance).option, disturbance,
                                            rangeOf(disturbance).neutral);
        if (const auto* error = std::get_if<UsageError>(&value)) {
            return *error;
        }
        const double set = std::get<double>(value);
        switch (disturbance) {
        case Disturbance::contrast:
            arguments.contrastGain = set;
            break;
        case Disturbance::rotation:
            arguments.turnDegrees = set;
            break;
        case Disturbance::scale:
            arguments.scale = set;
            break;
        case Disturbance::brightness:
            // The value came through numberIn as an int, so the cast back loses nothing.
            arguments.brightness = static_cast<int>(set);
            break;
        case Disturbance::noise:
            arguments.noise = set;
            break;
        }
    }
    return std::nullopt;
}

// Judges what --tolerance sweeps into `arguments`.
std::optional<UsageError> readSweep(const Given& given, ProgramArguments& arguments) {
    // The fallback is never used: readSettings calls this only for the tolerance command, which
    // commandOf chooses only when the option was given. The same holds for the value read in the
    // message below.
    const auto swept =
        choiceOf(given, OptionId::tolerance, Disturbance::contrast, DisturbanceChoices);
    if (const auto* error = std::get_if<UsageError>(&swept)) {
        return *error;
    }
    arguments.swept = std::get<Disturbance>(swept);
    const OptionId own = optionOf(arguments.swept).option;
    // The sweep sets this disturbance anew at each step, so a fixed value would have no meaning:
    // "--tolerance noise --noise 5" is refused, while "--tolerance noise --contrast 2" passes this
    // check.
    if (given.has(own)) {
        return UsageError{QStringLiteral("%1 cannot be given with --tolerance %2, which sweeps it")
                              .arg(dashed(own), *given.value(OptionId::tolerance))};
    }
    // The limits and the count of a sweep have no defaults. Since they are required here, the
    // fallbacks 0.0 and 1 passed below never come into use.
    for (const OptionId needed : {OptionId::from, OptionId::to, OptionId::steps}) {
        if (!given.has(needed)) {
            return UsageError{QStringLiteral("--tolerance needs %1").arg(dashed(needed))};
        }
    }
    // Both ends are held to the range of the swept disturbance, so for brightness they must be
    // whole numbers as well.
    const auto from = disturbanceValue(given, OptionId::from, arguments.swept, 0.0);
    const auto to = disturbanceValue(given, OptionId::to, arguments.swept, 0.0);
    const auto steps =
        numberIn(given, OptionId::steps, 1, 1, MostSweepSteps, QStringLiteral("a number"));
    // All three are judged first, and the error reported is the first in this order, whatever the
    // order on the command line.
    for (const UsageError* error : {std::get_if<UsageError>(&from), std::get_if<UsageError>(&to),
                                    std::get_if<UsageError>(&steps)}) {
        if (error != nullptr) {
            return *error;
        }
    }
    arguments.from = std::get<double>(from);
    arguments.to = std::get<double>(to);
    arguments.steps = std::get<int>(steps);
    return std::nullopt;
}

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
    const auto overlap = decimalIn(given, OptionId::overlap, DefaultOverlapLimit, 0.0, 1.0,
                                   QStringLiteral("a share"));
    // The pointers are null for values that passed, so the first one that is not null is the error
    // to report; it is copied out before the local results go away.
    for (const UsageError* error :
         {std::get_if<UsageError>(&templ), std::get_if<UsageError>(&passes),
          std::get_if<UsageError>(&sides), std::get_if<UsageError>(&measure),
          std::get_if<UsageError>(&best), std::get_if<UsageError>(&overlap)}) {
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
    arguments.overlap = std::get<double>(overlap);
    // A correlation (zncc) runs from -1 to 1 and the other scores from 0 to 1. Both the range and
    // the default threshold depend on the measure, so the threshold can only be judged once the
    // measure is known: "--threshold -0.5" passes with zncc and fails with sad.
    const double leastScore = arguments.measure == SearchMeasure::zncc ? -1.0 : 0.0;
    const auto threshold =
        decimalIn(given, OptionId::threshold, defaultThreshold(arguments.measure), leastScore, 1.0,
                  QStringLiteral("a score"));
    if (const auto* error = std::get_if<UsageError>(&threshold)) {
        return *error;
    }
    arguments.threshold = std::get<double>(threshold);
    if (const std::optional<UsageError> error = readDisturbances(given, arguments)) {
        return error;
    }
    // Comes last, after the disturbances that stay fixed during the sweep have been stored.
    if (arguments.command == ProgramCommand::tolerance) {
        return readSweep(given, arguments);
    }
    return std::nullopt;
}

// The help's lines are no wider than a terminal's 80 columns.
constexpr qsizetype HelpWidth = 79;

// `text` in lines of at most `width` characters, broken between words, each
// line after the first indented by `indent` spaces.
QString wrapped(const QString& text, qsizetype width, qsizetype indent) {
    // Begins with one empty line so that there is always a last line to add to.
    QStringList lines{QString()};
    for (const QString& word : text.split(QLatin1Char(' '))) {
        QString& line = lines.back();
        // The 1 is the space before the word. At a width of 10, "Print" and "these" need 5 + 1 + 5
        // = 11 and are put on two lines. A word longer than the width is not cut but gets a line
        // of its own.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << word;
        } else {
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
    }
    // The indent is not part of width, so the caller must subtract it from the room there is.
    return lines.join(QLatin1Char('\n') + QString(indent, QLatin1Char(' ')));
}

} // namespace

std::variant<ProgramArguments, UsageError>
readProgramArguments(std::span<const char* const> arguments) {
    const auto read = readGiven(arguments);
    if (const auto* error = std::get_if<UsageError>(&read)) {
        return *error;
    }
    // Refers into read, which must therefore live until the end of the function.
    const Given& given = std::get<Given>(read);
    const auto command = commandOf(given);
    if (const auto* error = std::get_if<UsageError>(&command)) {
        return *error;
    }
    ProgramArguments program;
    program.command = std::get<ProgramCommand>(command);
    // Returns before the picture and the fit are judged, so that a mistake there does not keep the
    // help or the version from being shown.
    if (program.command == ProgramCommand::help || program.command == ProgramCommand::version) {
        return program;
    }
    // At most one picture is taken, and the message names the second one.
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
    // For the window the other fields keep the initial values of ProgramArguments; commandOf has
    // already refused the options that would set them.
    if (program.command != ProgramCommand::window) {
        if (const std::optional<UsageError> error = readSettings(given, program)) {
            return *error;
        }
    }
    return program;
}

// Joins the usage lines and the explanation, broken by hand to fit a terminal, with a list of
// options built from ProgramOptions and helpOf in two columns. The usage lines do not follow the
// table by themselves: an option added there must be written into them too.
QString helpText() {
    QStringList lines{
        QStringLiteral("Usage: %1 [--fit F] [PICTURE]").arg(ProgramName),
        QStringLiteral("       %1 --scores [--template K] [--passes N] [--smooth S] [--fit F]")
            .arg(ProgramName),
        QStringLiteral("               [PICTURE]"),
        QStringLiteral("       %1 --search [--template K | --region X,Y,W,H] [--passes N]")
            .arg(ProgramName),
        QStringLiteral("               [--smooth S] [--measure M] [--best M] [DISTURBANCES]"),
        QStringLiteral("               [--fit F] [PICTURE]"),
        QStringLiteral("       %1 --detect [--template K | --region X,Y,W,H] [--passes N]")
            .arg(ProgramName),
        QStringLiteral("               [--smooth S] [--measure M] [--threshold T] [--overlap O]"),
        QStringLiteral("               [DISTURBANCES] [--fit F] [PICTURE]"),
        QStringLiteral("       %1 --tolerance contrast|rotation|scale|brightness|noise")
            .arg(ProgramName),
        QStringLiteral(
            "               --from A --to B --steps N [--template K | --region X,Y,W,H]"),
        QStringLiteral("               [--passes N] [--smooth S] [--overlap O] [DISTURBANCES]"),
        QStringLiteral("               [--fit F] [PICTURE]"),
        QStringLiteral("DISTURBANCES: [--contrast G] [--rotation D] [--scale S] [--brightness B]"),
        QStringLiteral("              [--noise SIGMA]"),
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
        QStringLiteral("tabs; the result of a region of W x H pixels is 1 - SAD / (W H 255) or"),
        QStringLiteral("1 - SSD / (W H 255^2)."),
        QStringLiteral("With --detect, prints every offset scoring at least the threshold that"),
        QStringLiteral("overlaps no better one by more than the overlap, the best first, then by"),
        QStringLiteral("y, then by x, one line a match: x, y, then the sum and the score (sad,"),
        QStringLiteral("ssd) or the correlation (zncc) with six decimals, then x and y between"),
        QStringLiteral("pixels with one decimal, the top of the parabola through the score and"),
        QStringLiteral("its two neighbours (at the edge, the offset itself), separated by tabs."),
        QStringLiteral("With --tolerance, prints one line a step: the disturbance's value, then"),
        QStringLiteral("for sad, ssd and zncc the score at the template's own place and the best"),
        QStringLiteral("score of the offsets overlapping it by no more than the overlap (\"none\""),
        QStringLiteral("when there are none), with six decimals, separated by tabs; the other"),
        QStringLiteral("disturbances are 1, 0, 1, 0 and 0 unless given."),
        QStringLiteral("The picture is the built-in one, or PICTURE made 360 x 480 gray as the"),
        QStringLiteral("window makes it: taken pixel for pixel at that size, else scaled to cover"),
        QStringLiteral("it and cut at the centre, or with --fit contain scaled to lie inside it."),
        QString(),
        QStringLiteral("Options:"),
    };
    std::vector<std::pair<QString, QString>> entries;
    for (const ProgramOption& option : ProgramOptions) {
        // Gives "-h, --help" for an option with a short name, and "--template K" for one with only
        // a long name and a value.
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
    // The longest entry sets the width of the first column, so it has to be found before any line
    // is written.
    qsizetype width = 0;
    for (const auto& entry : entries) {
        width = std::max(width, entry.first.size());
    }
    // Two spaces before the names and two between the columns. The longest entry, "--smooth
    // tiles|template|both|none", has 33 characters, so the texts begin after 37 and are wrapped to
    // 79 - 37 = 42.
    const qsizetype indent = width + 4;
    for (const auto& [names, help] : entries) {
        // The entry added last opens its own section. No option can be mistaken for it, since
        // their names begin with a dash.
        if (names == QStringLiteral("PICTURE")) {
            lines << QString() << QStringLiteral("Arguments:");
        }
        // The names are padded to width + 2 after the two leading spaces, which adds up to indent,
        // so the first line of a text stands exactly above its wrapped lines.
        lines << QStringLiteral("  ") + names.leftJustified(width + 2) +
                     wrapped(help, HelpWidth - indent, indent);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Makes two lines, such as "niteiru: --best needs --search" and the hint to try --help. The
// message is joined on with + and not through arg, so percent signs from the user's arguments stay
// as they are.
QString usageErrorText(const UsageError& error) {
    return ProgramName + QStringLiteral(": ") + error.message + QStringLiteral("\nTry '") +
           ProgramName + QStringLiteral(" --help' for more information.\n");
}

} // namespace niteiru
