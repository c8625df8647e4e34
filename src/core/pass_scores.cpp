/*
 * Scores tiles against a template after each number of smoothing passes from 0 to maxPasses. Side
 * holds one bitmap and advances it a pass at a time, so a run to maxPasses smooths maxPasses times
 * rather than starting again for each count. Both score functions take the score at 0 passes
 * first, then step and score in turn. markedTilesByPasses reduces the per-tile scores to one count
 * for each number of passes.
 */
#include "pass_scores.h"

#include "gray_work_bitmap.h"
#include "score.h"
#include "smoothing.h"

#include <algorithm>
#include <cstddef>

namespace niteiru {

namespace {

// One side of the comparison: its bitmap after the passes made so far, and
// the run that makes the next one when the side is smoothed.
class Side {
public:
    Side(const TBitmap& captured, bool smoothed, int passes)
        : m_bitmap(captured), m_smoothed(smoothed) {
        if (m_smoothed) {
            m_run.Reserve(m_bitmap, passes);
        }
    }

    [[nodiscard]] const TBitmap& bitmap() const { return m_bitmap; }

    void nextPass() {
        if (m_smoothed) {
            m_run.Smooth(m_bitmap);
            // The output becomes the input of the next pass, which is what makes the passes
            // accumulate. A side that is not smoothed skips this and keeps its captured values at
            // every pass count.
            m_bitmap.Assign(m_run.Output());
        }
    }

private:
    TBitmap m_bitmap;
    bool m_smoothed;
    TTest m_run;
};

} // namespace

std::vector<double> scoresAcrossPasses(const TBitmap& tile, const TBitmap& templ, bool smoothTile,
                                       bool smoothTemplate, int maxPasses) {
    if (maxPasses < 0) {
        return {};
    }
    Side tileSide(tile, smoothTile, maxPasses);
    Side templateSide(templ, smoothTemplate, maxPasses);
    std::vector<double> scores;
    scores.reserve(static_cast<std::size_t>(maxPasses) + 1);
    scores.push_back(similarityScore(tileSide.bitmap(), templateSide.bitmap()));
    for (int pass = 1; pass <= maxPasses; ++pass) {
        // Both sides must advance before the score is taken, so that element p compares the two
        // after the same number of passes.
        tileSide.nextPass();
        templateSide.nextPass();
        scores.push_back(similarityScore(tileSide.bitmap(), templateSide.bitmap()));
    }
    return scores;
}

std::vector<std::vector<double>> everyTileAcrossPasses(const TBitmap& picture,
                                                       const TileRects& tileRects, int templateRow,
                                                       bool smoothTiles, bool smoothTemplate,
                                                       int maxPasses) {
    if (maxPasses < 0) {
        // There is still one entry for each tile, each empty, so callers can index the result by
        // tile.
        return std::vector<std::vector<double>>(TileCount);
    }
    const auto captured = [&](int index) {
        TBitmap tile;
        makeGrayWorkBitmap(tile, TileSize, TileSize);
        captureTile(picture, tileRects, index, tile);
        return tile;
    };
    // The template after each pass count, shared by every tile.
    std::vector<TBitmap> templates;
    templates.reserve(static_cast<std::size_t>(maxPasses) + 1);
    Side templateSide(captured(templateRow), smoothTemplate, maxPasses);
    templates.push_back(templateSide.bitmap());
    for (int pass = 1; pass <= maxPasses; ++pass) {
        templateSide.nextPass();
        templates.push_back(templateSide.bitmap());
    }

    std::vector<std::vector<double>> scores(TileCount);
    for (int index = 0; index < TileCount; ++index) {
        Side tileSide(captured(index), smoothTiles, maxPasses);
        std::vector<double>& tileScores = scores[static_cast<std::size_t>(index)];
        tileScores.reserve(templates.size());
        // templates holds maxPasses + 1 bitmaps, so with maxPasses 2 the loop scores three times
        // and calls nextPass twice, keeping the tile level with templates[pass].
        for (std::size_t pass = 0; pass < templates.size(); ++pass) {
            if (pass > 0) {
                tileSide.nextPass();
            }
            tileScores.push_back(similarityScore(tileSide.bitmap(), templates[pass]));
        }
    }
    return scores;
}

std::vector<int> markedTilesByPasses(const std::vector<std::vector<double>>& scoresByTile) {
    std::vector<int> counts;
    for (const std::vector<double>& scores : scoresByTile) {
        // Taking the maximum means counts only grows, with new places starting at 0. Score lists
        // of lengths 3 and 1 give three counts, and the second list adds to counts[0] alone.
        counts.resize(std::max(counts.size(), scores.size()), 0);
        for (std::size_t passes = 0; passes < scores.size(); ++passes) {
            counts[passes] += isMarked(scores[passes]) ? 1 : 0;
        }
    }
    return counts;
}

} // namespace niteiru
