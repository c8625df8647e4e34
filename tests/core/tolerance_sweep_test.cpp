// A disturbance swept across its range: the scores at the template's own
// place and the best somewhere else, against plain arithmetic on a small
// picture; the own place scoring 1 undisturbed; the steps' values; a stop
// between steps; and sweeps that cannot be made.

#include "errors.h"
#include "search/tolerance_sweep.h"

#include "gray_bitmaps.h"
#include "search_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stop_token>
#include <vector>

using namespace niteiru;
using namespace niteiru::test;

namespace {

// With sides of 36 and 40 the picture is not square, so exchanging width and height in the search
// would shift the scores. The region lies well inside it, which leaves room on all sides for
// places that do not overlap it.
constexpr int PictureSide = 36;
constexpr TemplateRegion Region{9, 13, 12, 10};

// Built once from a fixed seed, so the sweep and the plain arithmetic read the same pixels, and
// every run of the tests sees the same picture.
const Values& smallPicture() {
    static const Values values = randomValues(PictureSide, PictureSide + 4, 20261219U);
    return values;
}

// A sweep of the small picture's region with nothing smoothed.
ToleranceSweep sweepOf(Disturbance disturbance, double from, double to, int steps) {
    // The overlap limit stays at its default here; a test that depends on another one sets it
    // afterwards. With no passes and both smoothing switches off, the expected scores can be
    // computed from the raw pixels.
    ToleranceSweep sweep;
    sweep.disturbance = disturbance;
    sweep.from = from;
    sweep.to = to;
    sweep.steps = steps;
    sweep.settings.region = Region;
    sweep.settings.passes = 0;
    sweep.settings.smoothPicture = false;
    sweep.settings.smoothTemplate = false;
    return sweep;
}

// The area two w x h boxes at `a` and `b` share over the area they cover.
double overlapOf(int ax, int ay, int bx, int by, int w, int h) {
    // Held at 0 because boxes that lie apart give a negative span, and two negative spans would
    // multiply to a positive area. For 12 x 10 boxes, a shift of 6 across shares 60 pixels: 60 /
    // (240 - 60) = 0.33, over a limit of 0.3. A shift of 7 shares 50: 50 / 190 = 0.26, within it.
    const int across = std::max(0, std::min(ax, bx) + w - std::max(ax, bx));
    const int down = std::max(0, std::min(ay, by) + h - std::max(ay, by));
    const double shared = static_cast<double>(across) * down;
    return shared / (2.0 * w * h - shared);
}

// Scores lie in 0 … 1, so the -1 of `elsewhere` gives way to the first place that qualifies, and
// remains only if there is none.
struct Expected {
    double own = 0.0;
    double elsewhere = -1.0;
};

// The SAD (or, squaring, the SSD) score of the region's pixels made lighter by
// `brightness` gray levels at every offset of the picture: stored values are
// 255 - gray, so a lighter template's stored value is v - brightness, held to
// 0 … 255.
Expected expectedScores(int brightness, bool squared, double overlapLimit) {
    const Values& picture = smallPicture();
    const int w = Region.width;
    const int h = Region.height;
    // The sum when every pixel differs by the full 255: 30600 for the SAD of a 12 x 10 region,
    // 7803000 for the SSD. Dividing by it makes the worst match score 0 and a perfect one 1.
    const double largest = squared ? double(w) * h * 255 * 255 : double(w) * h * 255;
    Expected expected;
    for (int y = 0; y + h <= heightOf(picture); ++y) {
        for (int x = 0; x + w <= widthOf(picture); ++x) {
            std::int64_t sum = 0;
            for (int j = 0; j < h; ++j) {
                for (int i = 0; i < w; ++i) {
                    // Only the template is shifted, never the picture it is compared with. The
                    // clamp matters at the ends: a stored 30 made lighter by 50 is held at 0, a
                    // stored 240 made darker by 40 at 255.
                    const int templ = std::clamp(
                        valueAt(picture, Region.x + i, Region.y + j) - brightness, 0, 255);
                    const int difference = valueAt(picture, x + i, y + j) - templ;
                    sum += squared ? difference * difference : std::abs(difference);
                }
            }
            const double score = 1.0 - static_cast<double>(sum) / largest;
            if (x == Region.x && y == Region.y) {
                expected.own = score;
            }
            // The own place overlaps itself by 1, so any limit below 1 leaves it out. A limit of 0
            // still admits boxes that touch along an edge, as they share no pixel.
            if (overlapOf(x, y, Region.x, Region.y, w, h) <= overlapLimit) {
                expected.elsewhere = std::max(expected.elsewhere, score);
            }
        }
    }
    return expected;
}

TEST(ToleranceSweep, BrightnessScoresAreThoseOfPlainArithmetic) {
    for (const double limit : {0.0, 0.3}) {
        ToleranceSweep sweep = sweepOf(Disturbance::brightness, -40, 50, 4);
        sweep.overlapLimit = limit;
        const ToleranceSweepResult result = sweepTolerance(grayWorkBitmap(smallPicture()), sweep);
        ASSERT_FALSE(result.stopped);
        ASSERT_EQ(result.steps.size(), 4U);
        // Four steps from -40 to 50 lie 90 / 3 = 30 apart, all on whole gray levels, so no
        // rounding enters this comparison.
        const std::vector<int> brightness{-40, -10, 20, 50};
        for (std::size_t step = 0; step < brightness.size(); ++step) {
            SCOPED_TRACE(brightness[step]);
            const ToleranceStep& done = result.steps[step];
            EXPECT_EQ(done.value, brightness[step]);
            const Expected sad = expectedScores(brightness[step], /*squared=*/false, limit);
            const Expected ssd = expectedScores(brightness[step], /*squared=*/true, limit);
            // One gray level in one pixel moves the SAD score by 1 / 30600 and the SSD score by at
            // least 1 / 7803000, both far above 1e-12. The tolerance therefore forgives
            // floating-point error but no wrong pixel.
            EXPECT_NEAR(done.sad.ownScore, sad.own, 1e-12);
            ASSERT_TRUE(done.sad.bestElsewhere.has_value());
            EXPECT_NEAR(*done.sad.bestElsewhere, sad.elsewhere, 1e-12);
            EXPECT_NEAR(done.ssd.ownScore, ssd.own, 1e-12);
            ASSERT_TRUE(done.ssd.bestElsewhere.has_value());
            EXPECT_NEAR(*done.ssd.bestElsewhere, ssd.elsewhere, 1e-12);
        }
    }
}

// Undisturbed and unsmoothed, the template is the own place's pixels.
TEST(ToleranceSweep, TheOwnPlaceScoresOneAtEveryNeutralValue) {
    for (const Disturbance disturbance :
         {Disturbance::contrast, Disturbance::rotation, Disturbance::scale, Disturbance::brightness,
          Disturbance::noise}) {
        SCOPED_TRACE(static_cast<int>(disturbance));
        const double neutral = rangeOf(disturbance).neutral;
        // One step with both ends at the neutral value sweeps just that value.
        const ToleranceSweepResult result = sweepTolerance(
            grayWorkBitmap(smallPicture()), sweepOf(disturbance, neutral, neutral, 1));
        ASSERT_EQ(result.steps.size(), 1U);
        for (const SearchMeasure measure :
             {SearchMeasure::sad, SearchMeasure::ssd, SearchMeasure::zncc}) {
            const MeasureTolerance& tolerance = result.steps[0].of(measure);
            // Compared exactly, not nearly: an undisturbed template must come through unchanged,
            // without even a rounding error in its score.
            EXPECT_EQ(tolerance.ownScore, 1.0);
            ASSERT_TRUE(tolerance.bestElsewhere.has_value());
            EXPECT_LT(*tolerance.bestElsewhere, 1.0);
        }
    }
}

// Noise moves the picture, not the template: away from 0 the own place no
// longer scores 1.
TEST(ToleranceSweep, NoiseLowersTheOwnPlace) {
    const ToleranceSweepResult result =
        sweepTolerance(grayWorkBitmap(smallPicture()), sweepOf(Disturbance::noise, 0, 20, 2));
    ASSERT_EQ(result.steps.size(), 2U);
    EXPECT_EQ(result.steps[0].sad.ownScore, 1.0);
    EXPECT_LT(result.steps[1].sad.ownScore, 1.0);
    EXPECT_LT(result.steps[1].zncc.ownScore, 1.0);
}

TEST(ToleranceSweep, StepsAreEvenlySpacedWithBothEnds) {
    // The spacing is (2.0 - 0.5) / 3 = 0.5, and all four values are exact in binary, so they can
    // be compared with ==.
    const ToleranceSweep scale = sweepOf(Disturbance::scale, 0.5, 2.0, 4);
    EXPECT_EQ(sweepValue(scale, 0), 0.5);
    EXPECT_EQ(sweepValue(scale, 1), 1.0);
    EXPECT_EQ(sweepValue(scale, 2), 1.5);
    EXPECT_EQ(sweepValue(scale, 3), 2.0);
    // With one step there is no spacing to divide by, and the value is `from`. The range may also
    // run downwards.
    const ToleranceSweep turn = sweepOf(Disturbance::rotation, 30, -30, 1);
    EXPECT_EQ(sweepValue(turn, 0), 30.0);
    // -10 + 20 / 3 and -10 + 40 / 3, to whole gray levels.
    const ToleranceSweep brightness = sweepOf(Disturbance::brightness, -10, 10, 4);
    EXPECT_EQ(sweepValue(brightness, 1), -3.0);
    EXPECT_EQ(sweepValue(brightness, 2), 3.0);
    // Steps count from 0, so with four of them 3 is the last valid index.
    EXPECT_THROW((void)sweepValue(brightness, 4), EInvalidGraphicOperation);
}

TEST(ToleranceSweep, AStopRequestedBetweenStepsKeepsTheStepsDone) {
    const TBitmap picture = grayWorkBitmap(smallPicture());
    const ToleranceSweep sweep = sweepOf(Disturbance::contrast, 0.5, 2.0, 5);

    std::stop_source before;
    // Requested before the sweep starts, so not even the first step is made.
    before.request_stop();
    const ToleranceSweepResult none = sweepTolerance(picture, sweep, before.get_token());
    EXPECT_TRUE(none.stopped);
    EXPECT_TRUE(none.steps.empty());

    std::stop_source during;
    int told = 0;
    const ToleranceSweepResult two =
        sweepTolerance(picture, sweep, during.get_token(), [&](const ToleranceStep&) {
            // The request is made from within the report of the second step. That step is already
            // done and is kept; the third must not appear.
            if (++told == 2) {
                during.request_stop();
            }
        });
    EXPECT_TRUE(two.stopped);
    ASSERT_EQ(two.steps.size(), 2U);
    const ToleranceSweepResult whole = sweepTolerance(picture, sweep);
    EXPECT_FALSE(whole.stopped);
    ASSERT_EQ(whole.steps.size(), 5U);
    // The steps made before the stop must equal those of an uninterrupted sweep exactly, so a
    // stopped result is a true beginning of the whole one.
    for (std::size_t step = 0; step < 2; ++step) {
        EXPECT_EQ(two.steps[step].value, whole.steps[step].value);
        EXPECT_EQ(two.steps[step].zncc.ownScore, whole.steps[step].zncc.ownScore);
        EXPECT_EQ(two.steps[step].ssd.bestElsewhere, whole.steps[step].ssd.bestElsewhere);
    }
}

// A template as large as the picture overlaps itself wherever it lies.
TEST(ToleranceSweep, NowhereElseWhenEveryBoxOverlapsTheOwnPlace) {
    ToleranceSweep sweep = sweepOf(Disturbance::contrast, 1, 1, 1);
    // A 32 x 32 box can move by only a few pixels in this picture. Even the farthest place, 2 away
    // one way and 6 the other, shares 30 x 26 = 780 pixels, an overlap of 780 / 1268 = 0.62. The
    // test needs the default overlap limit to be below that.
    sweep.settings.region = TemplateRegion{2, 2, PictureSide - 4, PictureSide - 4};
    const ToleranceSweepResult result = sweepTolerance(grayWorkBitmap(smallPicture()), sweep);
    ASSERT_EQ(result.steps.size(), 1U);
    EXPECT_EQ(result.steps[0].sad.ownScore, 1.0);
    EXPECT_FALSE(result.steps[0].sad.bestElsewhere.has_value());
    EXPECT_FALSE(result.steps[0].zncc.bestElsewhereAt.has_value());
}

TEST(ToleranceSweep, ASweepThatCannotBeMadeIsRefused) {
    const TBitmap picture = grayWorkBitmap(smallPicture());
    struct Case {
        const char* what;
        ToleranceSweep sweep;
    };
    ToleranceSweep overlapping = sweepOf(Disturbance::contrast, 1, 2, 2);
    overlapping.overlapLimit = 1.5;
    ToleranceSweep offPicture = sweepOf(Disturbance::contrast, 1, 2, 2);
    // 30 + 10 = 40 passes the picture's side of 36.
    offPicture.settings.region = TemplateRegion{30, 30, 10, 10};
    // The bad value stands at `from` in some cases and at `to` in others, so both ends must be
    // checked. A brightness end of 2.5 is refused, although values between whole ends are rounded.
    const std::vector<Case> cases{
        {"no steps", sweepOf(Disturbance::contrast, 1, 2, 0)},
        {"too many steps", sweepOf(Disturbance::contrast, 1, 2, MostSweepSteps + 1)},
        {"a gain too low", sweepOf(Disturbance::contrast, 0.2, 2, 2)},
        {"a turn too far", sweepOf(Disturbance::rotation, 0, 181, 2)},
        {"a scale too large", sweepOf(Disturbance::scale, 2.5, 1, 2)},
        {"a brightness in between levels", sweepOf(Disturbance::brightness, 0, 2.5, 2)},
        {"noise below none", sweepOf(Disturbance::noise, -1, 0, 2)},
        {"an overlap limit past 1", overlapping},
        {"a region off the picture", offPicture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int told = 0;
        EXPECT_THROW((void)sweepTolerance(picture, c.sweep, {}, [&](const auto&) { ++told; }),
                     EInvalidGraphicOperation);
        // In several cases the first step alone would be valid, such as a turn of 0 before one of
        // 181. No report at all shows that the whole sweep is checked before any step is made.
        EXPECT_EQ(told, 0);
    }
}

} // namespace
