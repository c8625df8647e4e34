#pragma once

// What a list row and its tool tip should say, in the language the test runs
// in (NITEIRU_EXPECTED_LANGUAGE: "ja" for Japanese, English otherwise),
// written out here from the core's numbers rather than through the program's
// own texts.

#include "picture_expectations.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace niteiru::expected {

// The numbers behind a row's texts.
struct RowNumbers {
    int row = 0;
    double score = 0.0;
    std::int32_t sad = 0;
    int pixels = 1600;
    bool smoothTiles = true;
    bool smoothTemplate = true;
    // Element p: the score after p passes; empty when there is none to tell.
    std::vector<double> scoresByPasses;
};

// The scores of row `index` after 0 .. 20 passes on each side that
// `settings` ticks, each from a capture of its own.
[[nodiscard]] std::vector<double> scoresByPassesFor(int index, const Settings& settings);

// Row `index`'s numbers under `settings`, from the core.
[[nodiscard]] RowNumbers rowNumbersFor(int index, const Settings& settings);

// "Tile 17: 0.93, marked" and its translation; the score with `separator`.
[[nodiscard]] QString rowName(const RowNumbers& numbers, const QString& separator);
// The facts, a clause each, and the description that joins them.
[[nodiscard]] QStringList rowFacts(const RowNumbers& numbers, const QString& separator);
[[nodiscard]] QString rowDescription(const RowNumbers& numbers, const QString& separator);

// The captions of the tool tip's pictures as shown, and as spoken.
[[nodiscard]] QStringList toolTipCaptions(int index, const Settings& settings);
[[nodiscard]] QStringList spokenToolTipCaptions(int index, const Settings& settings);

// The plot's name and its values in words.
[[nodiscard]] QString plotName();
[[nodiscard]] QString plotDescription(const std::vector<double>& scores, const QString& separator);

// What the pane says while the score map shows: the template, how many
// tiles are marked, and the best tile other than the template with its score.
[[nodiscard]] QString scoreMapDescription(const Settings& settings, const QString& separator);

// What the template's tool tip says under `settings`: its name, its
// description, its pictures' spoken captions, its chart's name and values.
[[nodiscard]] QString templateToolTipName(const Settings& settings);
[[nodiscard]] QString templateToolTipDescription(const Settings& settings,
                                                 const QString& separator);
[[nodiscard]] QStringList templateToolTipCaptions(const Settings& settings);
[[nodiscard]] QString histogramName();
[[nodiscard]] QString histogramDescription(const Settings& settings, const QString& separator);

// Whether `text` holds a symbol that speech would read out as a word of its
// own: "#", quotes, parentheses, colons, semicolons, "×" or a dash, in either
// language. Returns the first one
// found, or an empty string.
[[nodiscard]] QString symbolSpokenAsAWord(const QString& text);

} // namespace niteiru::expected
