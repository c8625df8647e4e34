#pragma once

#include "comparison_settings.h"
#include "picture_fitting.h"
#include "search/search_surface.h"
#include "search/template_sampling.h"
#include "search/tolerance_sweep.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <span>
#include <variant>

namespace niteiru {

// What the program is asked to do.
enum class ProgramCommand {
    window,    // open the window, with Qt's own options if any
    scores,    // print the score table
    search,    // print the best offsets of the template on the picture
    detect,    // print every match of the template on the picture once
    tolerance, // print how the measures tell the template's place as it is disturbed
    help,      // print the options
    version,   // print the version
};

// --detect's least score when none is given: for SAD the list's own mark, an
// average difference of 25.5 gray levels a pixel; for SSD the same
// difference as a root mean square; for the correlation 0.9.
[[nodiscard]] constexpr double defaultThreshold(SearchMeasure measure) {
    return measure == SearchMeasure::ssd ? 0.99 : 0.9;
}

// Boxes that share more than half of what they cover together are one place.
inline constexpr double DefaultOverlapLimit = 0.5;

// Every argument, read and judged before anything needs a display.
struct ProgramArguments {
    ProgramCommand command = ProgramCommand::window;
    // The picture file named, as the system gave its path: bytes that need
    // not be UTF-8. None for the built-in picture.
    std::optional<QByteArray> picture;
    // How a picture file of another size is fitted to the source picture.
    PictureFit fit = PictureFit::cover;
    // The template, the passes and what is smoothed, for the command line's
    // commands; as the window starts for the others.
    ComparisonSettings comparison;
    // With --search, the measure and how many offsets to print.
    SearchMeasure measure = SearchMeasure::sad;
    int best = 10;
    // With --search, --detect and --tolerance: the rectangle the template is
    // taken from instead of its tile, and the disturbances of the template
    // (and, for noise, of the picture), as SearchSettings holds them.
    std::optional<TemplateRegion> region;
    int brightness = 0;
    double noise = 0.0;
    double turnDegrees = 0.0;
    double scale = 1.0;
    double contrastGain = 1.0;
    // With --detect, the least score of a match (the measure's default when
    // not given), and with --detect and --tolerance how much two boxes may
    // overlap (intersection over union) and still be two places.
    double threshold = 0.0;
    double overlap = DefaultOverlapLimit;
    // With --tolerance, what is swept, from where to where in how many steps.
    Disturbance swept = Disturbance::contrast;
    double from = 0.0;
    double to = 0.0;
    int steps = 0;
};

// An argument that is not understood or not allowed where it stands.
struct UsageError {
    // What is wrong, naming the argument: "invalid --passes '21': a number
    // from 0 to 20".
    QString message;
};

// Reads the program's arguments, the program's name first, as the system
// passed them. Qt's own options for the window (-platform, -style …) are
// taken as they are and left for Qt; every other argument must be the
// program's. Never needs a display or an application object.
[[nodiscard]] std::variant<ProgramArguments, UsageError>
readProgramArguments(std::span<const char* const> arguments);

// What --help prints: every command, option and argument, one a line with
// what it does.
[[nodiscard]] QString helpText();

// What a usage error says on standard error: the problem, then where to look.
[[nodiscard]] QString usageErrorText(const UsageError& error);

} // namespace niteiru
