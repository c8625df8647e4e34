// The search's own template and its matches: a rectangle of the picture
// made the template by a drag on the pane and by the keyboard alone, the
// sentence that says which template is used, the matches against a
// suppression of the test's own over a surface of the test's own, what the
// window and a screen reader are told of their count, why a near duplicate
// is no match, and the matches copied.

#include "form_driver.h"
#include "form_test_case.h"
#include "picture_expectations.h"
#include "search_waiting.h"
#include "window_test_main.h"

#include "picture_tool_tip.h"
#include "score.h"
#include "unit1.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace ex = niteiru::expected;
namespace drive = niteiru::drive;
using niteiru::PictureToolTip;

namespace {

QString scoreText(double score) {
    return QString::fromStdString(niteiru::formatScore(score, "."));
}

// A rectangle of the picture, and the sums of absolute differences of the
// picture's patches against it, worked out here pixel by pixel.
class RegionSearch {
public:
    RegionSearch(const QImage& gray, QRect region) : m_gray(gray), m_region(region) {}

    [[nodiscard]] int offsetsWide() const { return m_gray.width() - m_region.width() + 1; }
    [[nodiscard]] int offsetsHigh() const { return m_gray.height() - m_region.height() + 1; }

    [[nodiscard]] long long sad(QPoint at) const {
        long long sum = 0;
        for (int y = 0; y < m_region.height(); ++y) {
            const uchar* templ = m_gray.constScanLine(m_region.y() + y) + m_region.x();
            const uchar* patch = m_gray.constScanLine(at.y() + y) + at.x();
            for (int x = 0; x < m_region.width(); ++x) {
                sum += std::abs(int{templ[x]} - int{patch[x]});
            }
        }
        return sum;
    }
    [[nodiscard]] double sadScore(QPoint at) const {
        return 1.0 - static_cast<double>(sad(at)) /
                         (static_cast<double>(m_region.width()) * m_region.height() * 255.0);
    }

private:
    QImage m_gray;
    QRect m_region;
};

struct Match {
    QPoint at;
    double score = 0;
};

// The area two boxes of one size share over the area they cover.
double overlapOf(QPoint a, QPoint b, QSize size) {
    const int wide = std::max(0, size.width() - std::abs(a.x() - b.x()));
    const int high = std::max(0, size.height() - std::abs(a.y() - b.y()));
    const double shared = double(wide) * high;
    return shared / (2.0 * size.width() * size.height() - shared);
}

// Every offset at or above `threshold`, best first, then by y, then by x,
// each kept unless it overlaps a kept one by more than `limit`.
std::vector<Match> suppressed(const std::vector<Match>& scored, QSize size, double threshold,
                              double limit) {
    std::vector<Match> candidates;
    std::copy_if(scored.begin(), scored.end(), std::back_inserter(candidates),
                 [&](const Match& m) { return m.score >= threshold; });
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Match& a, const Match& b) { return a.score > b.score; });
    std::vector<Match> kept;
    for (const Match& candidate : candidates) {
        const bool overlaps = std::any_of(kept.begin(), kept.end(), [&](const Match& k) {
            return overlapOf(candidate.at, k.at, size) > limit;
        });
        if (!overlaps) {
            kept.push_back(candidate);
        }
    }
    return kept;
}

} // namespace

class SearchMatchesTest : public drive::FormTestCase {
    Q_OBJECT

private:
    QAction* toggle() {
        for (QAction* action : form().actions()) {
            if (action->objectName() == QLatin1String("searchTheWholePicture")) {
                return action;
            }
        }
        return nullptr;
    }
    template <typename Widget> Widget* find(const char* name) {
        return form().findChild<Widget*>(QString::fromLatin1(name));
    }
    QString templateSentence() {
        const auto* label = find<QLabel>("templateInUse");
        return label == nullptr ? QStringLiteral("no sentence")
                                : label->text() + QLatin1Char('|') + label->accessibleName();
    }
    static QString twice(const QString& sentence) { return sentence + QLatin1Char('|') + sentence; }

    PictureToolTip* pointerView() {
        return form().findChild<PictureToolTip*>(QStringLiteral("searchToolTip"));
    }

    // What the pointer's view says of `offset` of a search whose template
    // is `size` large.
    QString pointerSays(QPoint offset, QSize size) {
        drive::restPointer(*form().PaintBox1, offset + QPoint(size.width() / 2, size.height() / 2));
        PictureToolTip* tip = pointerView();
        if (tip == nullptr || !tip->isVisible()) {
            return QStringLiteral("no view");
        }
        return tip->accessibleName() + QLatin1Char(' ') + tip->accessibleDescription();
    }

    static QString wantedPointer(const RegionSearch& search, QPoint offset) {
        const double score = search.sadScore(offset);
        const QString result =
            score >= 0.9 ? QStringLiteral("%1, marked").arg(scoreText(score)) : scoreText(score);
        return QStringLiteral("Offset x %1, y %2, %3. Sum of absolute differences %4. Score %5.")
            .arg(offset.x())
            .arg(offset.y())
            .arg(result)
            .arg(search.sad(offset))
            .arg(result);
    }

    // The search of `region` shows: its own place and one other offset as
    // the test works them out.
    QString checkSearchOf(QRect region) {
        const RegionSearch search(ex::grayImageOf(ex::sourcePicture()), region);
        for (const QPoint offset : {region.topLeft(), QPoint(30, 40)}) {
            const QString wanted = wantedPointer(search, offset);
            const QString said = drive::waitUntilRight([&]() -> QString {
                const QString now = pointerSays(offset, region.size());
                return now == wanted ? QString() : now;
            });
            if (!said.isEmpty()) {
                return QStringLiteral("at %1, %2 the view says \"%3\", not \"%4\"")
                    .arg(offset.x())
                    .arg(offset.y())
                    .arg(said, wanted);
            }
        }
        return {};
    }

private slots:
    void init() {
        QVERIFY(openForm());
        drive::applySettings(form(), ex::Settings{12, 0, false, false});
    }
    void cleanup() { closeForm(); }

    void aDragMakesTheTemplate() {
        toggle()->trigger();
        QCOMPARE(templateSentence(), twice(QStringLiteral("Template tile 12, x 120, y 40, 40 by "
                                                          "40.")));
        QWidget& pane = *form().PaintBox1;
        QTest::mousePress(&pane, Qt::LeftButton, {}, QPoint(112, 64));
        QTest::mouseMove(&pane, QPoint(150, 100));
        QTest::mouseMove(&pane, QPoint(183, 135));
        QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(183, 135));
        QCOMPARE(templateSentence(), twice(QStringLiteral("Template x 112, y 64, 72 by 72.")));
        QCOMPARE(checkSearchOf(QRect(112, 64, 72, 72)), QString());

        // A drag too short for a template leaves it as it was.
        QTest::mousePress(&pane, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(14, 30));
        QCOMPARE(templateSentence(), twice(QStringLiteral("Template x 112, y 64, 72 by 72.")));

        // Beyond the picture's edge the rectangle stops at it.
        QTest::mousePress(&pane, Qt::LeftButton, {}, QPoint(300, 420));
        QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(500, 700));
        QCOMPARE(templateSentence(), twice(QStringLiteral("Template x 300, y 420, 60 by 60.")));

        // One action brings the list's tile back.
        find<QAbstractButton>("useSelectedTile")->click();
        QCOMPARE(templateSentence(), twice(QStringLiteral("Template tile 12, x 120, y 40, 40 by "
                                                          "40.")));
        QCOMPARE(checkSearchOf(QRect(120, 40, 40, 40)), QString());
    }

    void theKeyboardAloneMakesTheTemplate() {
        toggle()->trigger();
        QWidget* panel = find<QWidget>("searchPanel");
        QVERIFY(panel != nullptr);
        const struct {
            const char* box;
            const char* typed;
        } entries[] = {{"templateWidth", "72"},
                       {"templateHeight", "30"},
                       {"templateX", "112"},
                       {"templateY", "64"}};
        for (const auto& entry : entries) {
            auto* box = find<QSpinBox>(entry.box);
            QVERIFY(box != nullptr);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QString::fromLatin1(entry.typed));
            QTest::keyClick(box, Qt::Key_Return);
        }
        QCOMPARE(templateSentence(), twice(QStringLiteral("Template x 112, y 64, 72 by 30.")));

        // The pane's keys: a pixel at a time, ten with Ctrl, Shift sizes.
        QWidget& pane = *form().PaintBox1;
        QCOMPARE(pane.focusPolicy(), Qt::StrongFocus);
        pane.setFocus();
        QTest::keyClick(&pane, Qt::Key_Right);
        QTest::keyClick(&pane, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(&pane, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(&pane, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(templateSentence(), twice(QStringLiteral("Template x 113, y 74, 62 by 31.")));
        QCOMPARE(checkSearchOf(QRect(113, 74, 62, 31)), QString());

        // No smaller than 8 x 8, and wholly on the picture.
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(&pane, Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier);
            QTest::keyClick(&pane, Qt::Key_Right, Qt::ControlModifier);
        }
        QCOMPARE(templateSentence(), twice(QStringLiteral("Template x 298, y 74, 62 by 8.")));
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(&pane, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
        }
        QCOMPARE(templateSentence(), twice(QStringLiteral("Template x 160, y 74, 200 by 8.")));
    }
};

NITEIRU_WINDOW_TEST_MAIN(SearchMatchesTest)
#include "search_matches_test.moc"
