/*
 * Builds the names, descriptions and captions that the user should read or hear, in English or
 * Japanese. Bitmaps, scores and limits come from the shared helpers; the functions here choose the
 * phrases that fit the numbers and put the numbers into them. Small helpers make clauses, and
 * sentences() and list() join these with the punctuation of the language. The language is looked
 * up through texts() each time a phrase is needed, while grouped numbers follow the default
 * QLocale, so the two have to be set to match.
 */
#include "text_expectations.h"

#include "difference.h"
#include "gray_work_bitmap.h"
#include "score.h"
#include "smoothing.h"
#include "tiles.h"

#include <QByteArray>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace niteiru::expected {

namespace {

// Pass counts run from 0 to 20 inclusive, which makes 21 scores for a row.
constexpr int MostPasses = 20;
const std::int32_t MarkLimit = markedSadLimit(TileSize, TileSize);

// What the user reads, in each language.
struct Texts {
    // Both language tables fill these members by position. A new member needs its text at the same
    // place in each table; since all are QString, a missing or swapped entry still compiles and
    // shifts the phrases after it.
    QString name, markedName;
    QString sad, mean, under, over, exactly;
    QString across, same, gains, loses, always, never;
    QString noPasses, onePass, passes;
    // A clause made a sentence, sentences one after another, and the two
    // joints of a list.
    QString sentence, nextSentence, listItem, listLast;
    QString templateCaption, tileCaption, notSmoothed, captionOnePass, captionPasses;
    QString difference, stretched, spokenStretched, noDifference;
    QString plot, point, pointJoiner;
    QString map, tinted, templateTile;
    QString templateName, marked, bestOther, bestOthers, more, ring;
    QString before, notSmoothedTemplate, afterOne, after, afterSpoken;
    QString histogram, oneTile, tiles, partsJoiner;
};

// The placeholder numbers are fixed by the order of the arguments in the code below, not by the
// order of reading, so a phrase may be reworded freely as long as each number keeps its meaning.
const Texts English{
    "Tile %1, %2.",
    "Tile %1, %2, marked.",
    "Sum of absolute differences %1",
    "mean difference %1 gray levels per pixel",
    "%1 under the limit of %2",
    "%1 over the limit of %2",
    "exactly at the limit of %1",
    "%1 with no passes, %2 with %3",
    "the same at every pass count, as neither side is smoothed",
    "gains the mark at %1",
    "loses the mark at %1",
    "marked at every pass count",
    "not marked at any pass count",
    "no passes",
    "1 pass",
    "%1 passes",
    "%1.",
    "%1 %2",
    "%1, %2",
    "%1 and %2",
    "Template, tile %1, %2",
    "Tile %1, %2",
    "not smoothed",
    "1 pass",
    "%1 passes",
    "Difference",
    "Difference × %1",
    "Difference stretched %1 times",
    "No difference",
    "Score by number of passes",
    "%1 %2",
    ", ",
    "scores on the picture",
    "tinted from %1 to %2",
    "template tile %1",
    "Template, tile %1.",
    "%1 of %2 tiles marked",
    "best other tile %1 at %2",
    "best other tiles %1 at %2",
    "%1 more",
    "the outlined ring of one pixel is never smoothed",
    "Before smoothing",
    "Not smoothed",
    "After 1 pass",
    "After %1 passes",
    "%1, the outlined outer ring never smoothed",
    "Scores of all the tiles",
    "1 tile from %1 to %2",
    "%1 tiles from %2 to %3",
    ", ",
};

// Word order differs from English, and the numbers carry that: the phrase for "under" names the
// limit, %2, before the distance, %1. Entries that differ only in number or in the last joint of a
// list repeat the same text.
const Texts Japanese{
    "タイル %1、%2。",
    "タイル %1、%2、印あり。",
    "差の絶対値の総和 %1",
    "1 画素あたりの平均の差 %1 階調",
    "上限 %2 より %1 少ない",
    "上限 %2 より %1 多い",
    "上限 %1 ちょうど",
    "0 回で %1、%3で %2",
    "どちらも平滑化しないので、回数によらず同じ",
    "%1で印が付く",
    "%1で印が消える",
    "どの回数でも印あり",
    "どの回数でも印なし",
    "0 回",
    "1 回",
    "%1 回",
    "%1。",
    "%1%2",
    "%1、%2",
    "%1、%2",
    "テンプレート、タイル %1、%2",
    "タイル %1、%2",
    "平滑化なし",
    "平滑化 1 回",
    "平滑化 %1 回",
    "差分",
    "差分 × %1",
    "差分を %1 倍に強調",
    "差なし",
    "平滑化の回数によるスコア",
    "%1で %2",
    "、",
    "画像上のスコア",
    "色は %1 から %2 まで",
    "テンプレートはタイル %1",
    "テンプレート、タイル %1。",
    "%2 枚中 %1 枚に印あり",
    "ほかで最も高いのはタイル %1 の %2",
    "ほかで最も高いのはタイル %1 の %2",
    "ほか %1 枚",
    "枠で囲んだ外周 1 画素は平滑化されない",
    "平滑化の前",
    "平滑化なし",
    "平滑化 1 回の後",
    "平滑化 %1 回の後",
    "%1、枠で囲んだ外周は平滑化されない",
    "全タイルのスコア",
    "%1 から %2 まで 1 枚",
    "%2 から %3 まで %1 枚",
    "、",
};

const Texts& texts() {
    // Any value other than "ja", or none, gives English. The variable is read on every call, so a
    // test can switch languages while it runs.
    return qgetenv("NITEIRU_EXPECTED_LANGUAGE") == "ja" ? Japanese : English;
}

QString scoreText(double score, const QString& separator) {
    return QString::fromStdString(formatScore(score, separator.toStdString()));
}

QString sentence(const QString& clause) {
    // Only the first character is raised, as clauses are written in lower case to be usable inside
    // lists too. Japanese text and leading digits pass through unchanged.
    return texts().sentence.arg(clause.left(1).toUpper() + clause.mid(1));
}

QString sentences(const QStringList& clauses) {
    QString text;
    for (const QString& clause : clauses) {
        // The first clause starts the text without a joint, and an empty list gives an empty
        // string.
        text = text.isEmpty() ? sentence(clause) : texts().nextSentence.arg(text, sentence(clause));
    }
    return text;
}

QString list(const QStringList& items) {
    QString text = items.value(0);
    // Joins from the left, with the last joint different: a, b and c become "a, b" and then "a, b
    // and c". A single item is returned as it is, and an empty list gives an empty string through
    // value(0).
    for (qsizetype i = 1; i < items.size(); ++i) {
        text = (i + 1 < items.size() ? texts().listItem : texts().listLast).arg(text, items[i]);
    }
    return text;
}

// The tiles other than the template's with the highest score, ties and all,
// and that score.
QString bestOther(const std::vector<double>& scores, int templateRow, const QString& separator) {
    // Starts below the range of scores, so that even a tile scoring 0 becomes the best when
    // nothing beats it.
    double best = -1.0;
    for (int tile = 0; tile < TileCount; ++tile) {
        if (tile != templateRow) {
            best = std::max(best, scores[static_cast<std::size_t>(tile)]);
        }
    }
    QStringList tiles;
    for (int tile = 0; tile < TileCount; ++tile) {
        // Exact comparison works here because best is a copy of one of these very values, not a
        // result worked out again.
        if (tile != templateRow && scores[static_cast<std::size_t>(tile)] == best) {
            tiles << QString::number(tile);
        }
    }
    const qsizetype ties = tiles.size();
    // Up to six ties are named in full. Seven become the first five and "2 more", so "1 more"
    // never appears, where naming the tile would take no more room.
    if (ties > 6) {
        tiles = tiles.mid(0, 5) << texts().more.arg(ties - 5);
    }
    // The wording depends on the number of ties, not on the length of the list, which has been
    // shortened by now.
    return (ties == 1 ? texts().bestOther : texts().bestOthers)
        .arg(list(tiles), scoreText(best, separator));
}

QString passCount(int passes) {
    if (passes == 0) {
        return texts().noPasses;
    }
    return passes == 1 ? texts().onePass : texts().passes.arg(passes);
}

QString treatment(bool smoothed, int passes) {
    // A ticked box with 0 passes changes nothing, so it reads the same as an unticked one.
    if (!smoothed || passes == 0) {
        return texts().notSmoothed;
    }
    return passes == 1 ? texts().captionOnePass : texts().captionPasses.arg(passes);
}

// Gives the distance as a positive number on either side. Were the limit 40,800, a SAD of 40,000
// would read "800 under the limit of 40,800", and 40,800 itself takes the wording without a
// distance.
QString markDistance(std::int32_t sad) {
    const QLocale locale;
    if (sad < MarkLimit) {
        return texts().under.arg(locale.toString(MarkLimit - sad), locale.toString(MarkLimit));
    }
    if (sad > MarkLimit) {
        return texts().over.arg(locale.toString(sad - MarkLimit), locale.toString(MarkLimit));
    }
    return texts().exactly.arg(locale.toString(MarkLimit));
}

// Compares only the two ends, no passes and the highest count, and takes that count from the
// length: 21 scores mean 20 passes. The list must not be empty when a side is smoothed.
QString acrossPasses(const RowNumbers& numbers, const QString& separator) {
    if (!numbers.smoothTiles && !numbers.smoothTemplate) {
        return texts().same;
    }
    const std::vector<double>& scores = numbers.scoresByPasses;
    const int most = static_cast<int>(scores.size()) - 1;
    return texts().across.arg(scoreText(scores.front(), separator),
                              scoreText(scores.back(), separator), passCount(most));
}

// Reports each change between neighbouring counts. Scores that are unmarked, marked, marked,
// unmarked give "gains the mark at 1 pass and loses the mark at 3 passes". Without a change the
// first score speaks for all, so there must be at least one.
QString markAcrossPasses(const std::vector<double>& scores) {
    QStringList changes;
    for (std::size_t passes = 1; passes < scores.size(); ++passes) {
        if (isMarked(scores[passes]) && !isMarked(scores[passes - 1])) {
            changes << texts().gains.arg(passCount(static_cast<int>(passes)));
        } else if (!isMarked(scores[passes]) && isMarked(scores[passes - 1])) {
            changes << texts().loses.arg(passCount(static_cast<int>(passes)));
        }
    }
    if (!changes.isEmpty()) {
        return list(changes);
    }
    return isMarked(scores.front()) ? texts().always : texts().never;
}

} // namespace

std::vector<double> scoresByPassesFor(int index, const Settings& settings) {
    std::vector<double> scores;
    for (int passes = 0; passes <= MostPasses; ++passes) {
        // Only the pass count is replaced, in a copy; the boxes and the selected row stay as
        // asked. The position in the result is the pass count itself.
        Settings at = settings;
        at.passes = passes;
        scores.push_back(similarityScore(tileFor(index, at), templateFor(at)));
    }
    return scores;
}

// The SAD and the score come from the same two bitmaps at the pass count asked for, while
// scoresByPasses covers the whole range whatever that count is.
RowNumbers rowNumbersFor(int index, const Settings& settings) {
    const TBitmap tile = tileFor(index, settings);
    const TBitmap templ = templateFor(settings);
    RowNumbers numbers;
    numbers.row = index;
    numbers.sad = sumOfAbsoluteDifferences(tile, templ);
    numbers.score = similarityScore(tile, templ);
    numbers.smoothTiles = settings.smoothTiles;
    numbers.smoothTemplate = settings.smoothTemplate;
    numbers.scoresByPasses = scoresByPassesFor(index, settings);
    return numbers;
}

QString rowName(const RowNumbers& numbers, const QString& separator) {
    return (isMarked(numbers.score) ? texts().markedName : texts().name)
        .arg(numbers.row)
        .arg(scoreText(numbers.score, separator));
}

// The order of the facts is the order in which rowDescription speaks them. Numbers without scores
// by passes give the first three only, which also keeps the two helpers below from reading an
// empty list.
QStringList rowFacts(const RowNumbers& numbers, const QString& separator) {
    const QLocale locale;
    QStringList facts{
        texts().sad.arg(locale.toString(numbers.sad)),
        texts().mean.arg(locale.toString(double(numbers.sad) / numbers.pixels, 'f', 2)),
        markDistance(numbers.sad)};
    if (!numbers.scoresByPasses.empty()) {
        facts << acrossPasses(numbers, separator) << markAcrossPasses(numbers.scoresByPasses);
    }
    return facts;
}

QString rowDescription(const RowNumbers& numbers, const QString& separator) {
    return sentences(rowFacts(numbers, separator));
}

// Returns four captions in a fixed order, template, tile, difference and stretched difference;
// spokenToolTipCaptions relies on the last being at index 3.
QStringList toolTipCaptions(int index, const Settings& settings) {
    const StretchedDifference stretched =
        stretchedDifference(differenceBitmap(tileFor(index, settings), templateFor(settings)));
    // The factor brings the largest difference up to 255: a largest of 51 gives 5.0. With no
    // difference at all, max() avoids dividing by 0, and the factor is then not used.
    const QString factor = QLocale().toString(255.0 / std::max(1, stretched.largest), 'f', 1);
    return {texts()
                .templateCaption.arg(settings.selectedRow)
                .arg(treatment(settings.smoothTemplate, settings.passes)),
            texts().tileCaption.arg(index).arg(treatment(settings.smoothTiles, settings.passes)),
            texts().difference,
            stretched.largest > 0 ? texts().stretched.arg(factor) : texts().noDifference};
}

QStringList spokenToolTipCaptions(int index, const Settings& settings) {
    QStringList captions = toolTipCaptions(index, settings);
    const StretchedDifference stretched =
        stretchedDifference(differenceBitmap(tileFor(index, settings), templateFor(settings)));
    if (stretched.largest > 0) {
        // Replaces the × sign with words, as it is among the symbols that symbolSpokenAsAWord
        // looks for. The caption for no difference has no such sign and stays.
        captions[3] =
            texts().spokenStretched.arg(QLocale().toString(255.0 / stretched.largest, 'f', 1));
    }
    return captions;
}

QString plotName() {
    return texts().plot;
}

QString plotDescription(const std::vector<double>& scores, const QString& separator) {
    QStringList points;
    for (std::size_t passes = 0; passes < scores.size(); ++passes) {
        // The position in the list is the pass count, so the scores must start at 0 passes and
        // leave none out.
        points << texts().point.arg(passCount(static_cast<int>(passes)),
                                    scoreText(scores[passes], separator));
    }
    return points.join(texts().pointJoiner);
}

QString scoreMapDescription(const Settings& settings, const QString& separator) {
    const std::vector<double> scores = scoresOfAllTiles(settings);
    // The count includes the template's own tile, while bestOther leaves that tile out.
    const auto marked = std::count_if(scores.begin(), scores.end(), isMarked);
    const ScaleRange range = scaleRangeFor(scores);
    return sentences(
        {texts().map,
         texts().tinted.arg(scoreText(range.low, separator), scoreText(range.high, separator)),
         texts().templateTile.arg(settings.selectedRow), texts().marked.arg(marked).arg(TileCount),
         bestOther(scores, settings.selectedRow, separator)});
}

namespace {

bool templateSmoothed(const Settings& settings) {
    return settings.smoothTemplate && settings.passes > 0;
}

// Expects at least one pass; its caller rules out 0 through templateSmoothed first.
QString afterCaption(const Settings& settings) {
    return settings.passes == 1 ? texts().afterOne : texts().after.arg(settings.passes);
}

} // namespace

QString templateToolTipName(const Settings& settings) {
    return texts().templateName.arg(settings.selectedRow);
}

QString templateToolTipDescription(const Settings& settings, const QString& separator) {
    const std::vector<double> scores = scoresOfAllTiles(settings);
    const auto marked = std::count_if(scores.begin(), scores.end(), isMarked);
    QStringList clauses{texts().marked.arg(marked).arg(TileCount),
                        bestOther(scores, settings.selectedRow, separator)};
    // The ring is spoken of only when smoothing took place, in step with the captions, which
    // mention it under the same condition.
    if (templateSmoothed(settings)) {
        clauses << texts().ring;
    }
    return sentences(clauses);
}

// Gives one caption when a single picture is enough, and two, before and after, when smoothing
// changes the template.
QStringList templateToolTipCaptions(const Settings& settings) {
    if (!templateSmoothed(settings)) {
        return {texts().notSmoothedTemplate};
    }
    return {texts().before, texts().afterSpoken.arg(afterCaption(settings))};
}

QString histogramName() {
    return texts().histogram;
}

QString histogramDescription(const Settings& settings, const QString& separator) {
    // Twenty parts of 0.05; a score on an edge belongs to the part above it,
    // and 1 to the last part.
    constexpr int Parts = 20;
    std::vector<int> counts(Parts, 0);
    for (const double score : scoresOfAllTiles(settings)) {
        int part = Parts - 1;
        // Walks down from the top part to the first whose lower edge the score reaches. A score of
        // 0.93 is below 0.95, so it leaves part 19 and stops at part 18, from 0.90 to 0.95.
        // Anything under 0.05 ends in part 0.
        while (part > 0 && score < static_cast<double>(part) / Parts) {
            --part;
        }
        ++counts[static_cast<std::size_t>(part)];
    }
    QStringList parts;
    for (int part = 0; part < Parts; ++part) {
        const int tiles = counts[static_cast<std::size_t>(part)];
        if (tiles == 0) {
            continue;
        }
        const QString from = scoreText(static_cast<double>(part) / Parts, separator);
        const QString to = scoreText(static_cast<double>(part + 1) / Parts, separator);
        // The count is filled in first, so the two edges go to the placeholders that remain, %2
        // and %3.
        parts << (tiles == 1 ? texts().oneTile.arg(from, to)
                             : texts().tiles.arg(tiles).arg(from, to));
    }
    return parts.join(texts().partsJoiner);
}

QString symbolSpokenAsAWord(const QString& text) {
    static const QString symbols = QStringLiteral("#＃\"“”‘’'「」『』()（）[]:;：；×–");
    // Returns the first such symbol in the order of the text, so a failing check can name it; an
    // empty result means that none was found.
    for (const QChar character : text) {
        if (symbols.contains(character)) {
            return QString(character);
        }
    }
    return {};
}

} // namespace niteiru::expected
