/*
 * Storms the window with random user actions and checks after each one that what it shows still
 * agrees with the settings in its controls. One storm draws on the list, arrows, edit and check
 * boxes. The other adds the search, its settings and changes of picture, then compares the offsets
 * listed at the end with a plain recomputation. Both pick closures from a table by an index from
 * one seeded generator, so the seed decides the sequence. An action that changes the picture also
 * updates the test's own copy, which the second storm's check compares against. A check returns an
 * empty string when all holds, else the first mismatch.
 */
#include "form_driver.h"
#include "form_test_case.h"
#include "picture_expectations.h"
#include "text_expectations.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "bitmaps/gray_bitmaps.h"
#include "gray_work_bitmap.h"
#include "palette.h"
#include "score.h"
#include "smoothing.h"
#include "tiles.h"
#include "unit1.h"

#include <QAccessible>
#include <QAction>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

using namespace niteiru;
using niteiru::TBitmap;
namespace ex = niteiru::expected;
namespace drive = niteiru::drive;

namespace {

// Overridable from the environment to replay a failure or to storm longer.
unsigned environmentNumber(const char* name, unsigned fallback) {
    const QByteArray value = qgetenv(name);
    // An unset variable, a word, a negative number or one too large for unsigned leaves ok false
    // and gives the fallback. A plain 0 is accepted, so a storm can be cut down to no actions at
    // all.
    bool ok = false;
    const unsigned number = value.toUInt(&ok);
    return ok ? number : fallback;
}

constexpr int Width = 360;
constexpr int Height = 480;
constexpr int Side = niteiru::TileSize;
// The + 1 counts the offset at which the template's last column lies on the picture's last: a
// template as wide as the picture would still have one place to go.
constexpr int OffsetsWide = Width - Side + 1;
constexpr int OffsetsHigh = Height - Side + 1;

// The built-in picture turned left to right, as the source picture that a
// gray file of it becomes: each gray level a pixel value over the linear gray
// colour table.
TBitmap mirroredSourcePicture() {
    // Red, green and blue of entry g are all g, so a pixel value in the mirrored bitmap is its own
    // gray level and can be copied straight into a gray image.
    TLogPalette linear;
    linear.palVersion = 0x300;
    linear.palNumEntries = 256;
    for (int g = 0; g < 256; ++g) {
        const auto level = static_cast<std::uint8_t>(g);
        linear.palPalEntry[static_cast<std::size_t>(g)] = {level, level, level, 0};
    }
    const TBitmap& builtIn = ex::sourcePicture();
    TBitmap mirrored = TBitmap::create8bit(Width, Height, CreatePalette(linear));
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            // Column 0 takes the built-in picture's column 359 and column 359 takes its column 0.
            // Red alone is read, as it stands for the gray level.
            mirrored.ScanLine(y)[x] = niteiru::test::colorAt(builtIn, Width - 1 - x, y).red;
        }
    }
    return mirrored;
}

// Copies pixel values as gray levels without looking at the colour table, so it holds only for a
// picture with the linear table, as mirroredSourcePicture makes. Rows go one at a time because
// each kind of image has its own row layout.
QImage grayImageOf(const TBitmap& picture) {
    QImage image(Width, Height, QImage::Format_Grayscale8);
    for (int y = 0; y < Height; ++y) {
        std::copy_n(picture.constScanLine(y), Width, image.scanLine(y));
    }
    return image;
}

// The ten best offsets of the template over the built-in picture by their sum
// of absolute differences, then y, then x, as the search's window lists them:
// "x, y, score". The picture is smoothed as one bitmap when the tiles' box is
// ticked. Plain arithmetic on the test's thread, left out of ThreadSanitizer's
// view: instrumented, it would take most of the test's time there.
#if defined(__has_attribute)
#if __has_attribute(no_sanitize)
__attribute__((no_sanitize("thread")))
#endif
#endif
QStringList
bestOffsetsListed(const ex::Settings& settings) {
    TBitmap picture;
    makeGrayWorkBitmap(picture, Width, Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            // The work bitmap takes the level inverted, 255 becoming 0 and 200 becoming 55. It has
            // to run in the same sense as the template, or the differences below would mean
            // nothing.
            picture.ScanLine(y)[x] = static_cast<std::uint8_t>(
                255 - niteiru::test::colorAt(ex::sourcePicture(), x, y).red);
        }
    }
    if (settings.smoothTiles) {
        runSmoothingPasses(picture, settings.passes);
    }
    const TBitmap templ = ex::templateFor(settings);
    // Sum, then y, then x: the tuple's own comparison is then the ranking wanted. With equal sums
    // of 500, y 3 and x 90 come before y 4 and x 2.
    std::vector<std::tuple<std::uint32_t, int, int>> sums;
    sums.reserve(static_cast<std::size_t>(OffsetsWide * OffsetsHigh));
    for (int y = 0; y < OffsetsHigh; ++y) {
        for (int x = 0; x < OffsetsWide; ++x) {
            std::uint32_t sum = 0;
            for (int row = 0; row < Side; ++row) {
                const std::uint8_t* patch = picture.constScanLine(y + row) + x;
                const std::uint8_t* model = templ.constScanLine(row);
                for (int column = 0; column < Side; ++column) {
                    // Both bytes widen to int before the subtraction, so 10 against 200 gives -190
                    // and counts as 190 instead of wrapping round.
                    sum += static_cast<std::uint32_t>(std::abs(patch[column] - model[column]));
                }
            }
            sums.emplace_back(sum, y, x);
        }
    }
    // Only the first ten places are put in order, the rest stay unsorted. No two entries share
    // both x and y, so ties cannot leave the order open.
    std::partial_sort(sums.begin(), sums.begin() + 10, sums.end());
    QStringList cells;
    for (auto it = sums.begin(); it != sums.begin() + 10; ++it) {
        // The tuple holds y before x for the ranking, but the text names x first: y 7 and x 31 are
        // listed as "31, 7" and the score.
        const auto [sum, y, x] = *it;
        const double score = similarityScore(static_cast<std::int32_t>(sum), Side, Side);
        cells << QStringLiteral("%1, %2, %3")
                     .arg(x)
                     .arg(y)
                     .arg(QString::fromStdString(
                         formatScore(score, ex::decimalSeparator().toStdString())));
    }
    return cells;
}

} // namespace

// Qt Test runs all the slots on one object, with init and cleanup around each, so every test gets
// a fresh window while the generator, the folder and the picture copy live on between tests.
class EventStormTest : public drive::FormTestCase {
    Q_OBJECT

private:
    // Each storm seeds this anew before its first draw, so its sequence does not depend on the
    // tests that ran before it.
    std::mt19937 m_random;
    // The pane as it looked when the window opened. It stays a valid expectation only while no
    // action changes the picture, so only checkInvariants uses it.
    QImage m_pane;
    // Holds the picture file to drop, and is deleted with its contents when the test object goes.
    QTemporaryDir m_folder;
    // The picture the window shows now.
    TBitmap m_picture = ex::sourcePicture();

    // Both ends can be drawn. Every call moves the generator on, so adding or removing a draw in
    // one action changes all that follow for the same seed.
    int uniform(int low, int high) { return std::uniform_int_distribution(low, high)(m_random); }

    void clickArrow(const char* name) { drive::arrow(form(), name)->click(); }

    void keyIntoList(Qt::Key key) {
        // An earlier action may have left the focus in the edit or on a box, so the list takes it
        // before the key arrives.
        form().ListBox1->setFocus();
        QTest::keyClick(form().ListBox1, key);
    }

    // Each action is something a user can do, or a paint the window system asks for.
    std::vector<std::pair<const char*, std::function<void()>>> actions() {
        // The closures run after this method has returned. They refer to the form's list box
        // itself, so a table must not be used past the closing of the form it was made for.
        TListBox& list = *form().ListBox1;
        return {
            {"click a row in view",
             [&] {
                 // Both ends of the range count, hence the - 1 to keep the point inside the view.
                 const QPoint at(uniform(0, list.viewport()->width() - 1),
                                 uniform(0, list.viewport()->height() - 1));
                 QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
             }},
            {"scroll", [&] { list.verticalScrollBar()->setValue(uniform(0, 98)); }},
            {"key Up", [&] { keyIntoList(Qt::Key_Up); }},
            {"key Down", [&] { keyIntoList(Qt::Key_Down); }},
            {"key Page Up", [&] { keyIntoList(Qt::Key_PageUp); }},
            {"key Page Down", [&] { keyIntoList(Qt::Key_PageDown); }},
            {"key Home", [&] { keyIntoList(Qt::Key_Home); }},
            {"key End", [&] { keyIntoList(Qt::Key_End); }},
            {"key Backspace", [&] { keyIntoList(Qt::Key_Backspace); }},
            {"a letter",
             [&] {
                 list.setFocus();
                 QTest::keyClick(&list, static_cast<char>('a' + uniform(0, 25)));
             }},
            {"up arrow", [&] { clickArrow("up"); }},
            {"down arrow", [&] { clickArrow("down"); }},
            {"key Up in the edit",
             [&] {
                 form().Edit1->setFocus();
                 QTest::keyClick(form().Edit1, Qt::Key_Up);
             }},
            {"key Down in the edit",
             [&] {
                 form().Edit1->setFocus();
                 QTest::keyClick(form().Edit1, Qt::Key_Down);
             }},
            {"tick CheckBox1", [&] { QTest::mouseClick(form().CheckBox1, Qt::LeftButton); }},
            {"tick CheckBox2", [&] { QTest::mouseClick(form().CheckBox2, Qt::LeftButton); }},
            {"Tab", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }},
            {"paint the list", [&] { list.Repaint(); }},
            {"paint the pane", [&] { form().PaintBox1->repaint(); }},
        };
    }

    // Used by the storm that keeps the built-in picture. Cheap checks on the controls come first,
    // then the whole window, and the pane only when the caller asks.
    QString checkInvariants(bool checkPane) {
        const ex::Settings settings = ex::settingsOf(form());
        if (settings.passes < 0 || settings.passes > 20) {
            return QStringLiteral("pass count %1").arg(settings.passes);
        }
        // The pass count lives both in the up-down control and as text in the edit. The text must
        // match exactly, so "07" for 7 counts as broken.
        if (form().Edit1->text() != QString::number(settings.passes)) {
            return QStringLiteral("edit shows %1 for %2")
                .arg(form().Edit1->text())
                .arg(settings.passes);
        }
        // A box opens once the event that failed is done.
        QCoreApplication::processEvents();
        if (!boxes().shown().isEmpty()) {
            return QStringLiteral("an error box says ") + boxes().shown().join(QChar(' '));
        }
        QString difference = ex::checkWindowMatchesSettings(form());
        if (!difference.isEmpty()) {
            return difference;
        }
        // Tile and template have had the same smoothing when both boxes agree, or when there are
        // no passes and the boxes make no difference. With 3 passes and only one box ticked this
        // is false, and the score is not pinned down here.
        const bool sameTreatment =
            settings.smoothTiles == settings.smoothTemplate || settings.passes == 0;
        // The text comes through the accessibility interface, where the selected row's number
        // serves as the child index.
        const QString ownRow = QAccessible::queryAccessibleInterface(form().ListBox1)
                                   ->child(settings.selectedRow)
                                   ->text(QAccessible::Name);
        // Under the same treatment the selected row is compared with itself, so its score has to
        // be exactly 1.
        ex::RowNumbers identical;
        identical.row = settings.selectedRow;
        identical.score = 1.0;
        if (sameTreatment && ownRow != ex::rowName(identical, ex::decimalSeparator())) {
            return QStringLiteral("template row says ") + ownRow;
        }
        if (checkPane) {
            difference = ex::firstDifference(ex::grabWidget(*form().PaintBox1), m_pane);
            if (!difference.isEmpty()) {
                return QStringLiteral("pane ") + difference;
            }
        }
        return {};
    }

    // Returns null for an unknown name. The search actions use the result unchecked, so the test
    // verifies both action names before the storm starts.
    QAction* formAction(const char* name) {
        for (QAction* action : form().actions()) {
            if (action->objectName() == QLatin1String(name)) {
                return action;
            }
        }
        return nullptr;
    }
    QSpinBox* spinBox(const char* name) {
        return form().findChild<QSpinBox*>(QString::fromLatin1(name));
    }

    // A local file dropped on the pane, as the window system delivers a drop.
    void dropFile(const QString& path) {
        // The events keep only a pointer to the data. sendEvent returns after delivery, so this
        // local object outlives both of them.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // The point is drawn within the pane but mapped to the form, because the form is the
        // widget that receives the events.
        const QPoint at =
            form().PaintBox1->mapTo(&form(), QPoint(uniform(0, 359), uniform(0, 479)));
        // The enter event goes first, since in Qt a widget gets its chance to accept a drag there
        // before the drop.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&form(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&form(), &drop);
    }

    // What a user does to the settings that a search is made with, and to the
    // search itself, beside the list's own actions.
    std::vector<std::pair<const char*, std::function<void()>>> searchActions() {
        return {
            {"toggle the search", [&] { formAction("searchTheWholePicture")->trigger(); }},
            {"template brightness",
             [&] { spinBox("templateBrightness")->setValue(uniform(-64, 64)); }},
            {"picture noise", [&] { spinBox("pictureNoise")->setValue(uniform(0, 40)); }},
            {"no picture noise", [&] { spinBox("pictureNoise")->setValue(0); }},
            {"drop a picture",
             [&] {
                 dropFile(m_folder.filePath(QStringLiteral("mirrored.png")));
                 // Has to change together with the window's picture, or checkWindow would compare
                 // against the old one.
                 m_picture = mirroredSourcePicture();
             }},
            {"the built-in picture",
             [&] {
                 formAction("builtInPicture")->trigger();
                 m_picture = ex::sourcePicture();
             }},
        };
    }

    // The search storm's check. It compares with m_picture in place of the built-in picture, and
    // leaves out m_pane, which a dropped picture makes out of date.
    QString checkWindow() {
        const ex::Settings settings = ex::settingsOf(form());
        if (form().Edit1->text() != QString::number(settings.passes)) {
            return QStringLiteral("edit shows %1 for %2")
                .arg(form().Edit1->text())
                .arg(settings.passes);
        }
        QCoreApplication::processEvents();
        if (!boxes().shown().isEmpty()) {
            return QStringLiteral("an error box says ") + boxes().shown().join(QChar(' '));
        }
        return ex::checkWindowMatchesSettings(form(), m_picture);
    }

    QStringList listedBest() {
        QStringList cells;
        auto* table = form().findChild<QTableWidget*>(QStringLiteral("bestOffsets"));
        // A missing table gives an empty list and a missing cell an empty string, so the test can
        // poll this while the results are still to come.
        for (int row = 0; table != nullptr && row < table->rowCount(); ++row) {
            const QTableWidgetItem* item = table->item(row, 0);
            cells << (item != nullptr ? item->text() : QString());
        }
        return cells;
    }

private slots:
    void init() {
        QVERIFY(openForm());
        m_pane = ex::grabWidget(*form().PaintBox1);
    }

    void cleanup() { closeForm(); }

    void everyActionKeepsTheWindowTrue() {
        const unsigned seed = environmentNumber("NITEIRU_STORM_SEED", 20261215u);
        const unsigned count = environmentNumber("NITEIRU_STORM_ACTIONS", 3000u);
        // Printed up front, so that even a run that crashes tells which seed to set to repeat it.
        std::printf("event storm: seed %u, %u actions\n", seed, count);
        m_random.seed(seed);
        const auto all = actions();
        for (unsigned step = 1; step <= count; ++step) {
            const auto& [name, act] =
                all[static_cast<std::size_t>(uniform(0, int(all.size()) - 1))];
            act();
            // The pane is compared after each paint of it and at every hundredth step, so 3000
            // actions compare it at least 30 times. The string view makes == compare the
            // characters, not the pointers.
            const bool pane = std::string_view(name) == "paint the pane" || step % 100 == 0;
            const QString broken = checkInvariants(pane);
            if (!broken.isEmpty()) {
                // QFAIL leaves the test at the first broken step, and the step in the message can
                // serve as the action count of a replay. Name and mismatch go in through one arg
                // call, so a percent sign in either is not taken for a place marker.
                QFAIL(qPrintable(QStringLiteral("seed %1, action %2 (%3): %4")
                                     .arg(seed)
                                     .arg(step)
                                     .arg(QString::fromLatin1(name), broken)));
            }
        }
    }

    void settingChangesWhileSearchesRun() {
        const unsigned seed = environmentNumber("NITEIRU_STORM_SEED", 20261215u);
        const unsigned count = environmentNumber("NITEIRU_SEARCH_STORM_ACTIONS", 300u);
        std::printf("search storm: seed %u, %u actions\n", seed, count);
        m_random.seed(seed);
        QVERIFY(m_folder.isValid());
        // PNG is lossless, so the dropped file holds the very gray levels that
        // mirroredSourcePicture returns to the checks.
        QVERIFY(grayImageOf(mirroredSourcePicture())
                    .save(m_folder.filePath(QStringLiteral("mirrored.png"))));
        QAction* search = formAction("searchTheWholePicture");
        QVERIFY(search != nullptr && formAction("builtInPicture") != nullptr);
        // These lookups return null when nothing has the name, and the closures dereference them,
        // so all four names are verified before any closure runs.
        QVERIFY(spinBox("templateBrightness") != nullptr && spinBox("pictureNoise") != nullptr);
        search->trigger();

        // The search's settings and the search itself as often as the list's.
        auto all = actions();
        const auto searching = searchActions();
        // Three copies of the 6 search actions stand beside the 19 others, 18 entries of 37, so
        // about every second step touches the search.
        for (int copies = 0; copies < 3; ++copies) {
            all.insert(all.end(), searching.begin(), searching.end());
        }
        for (unsigned step = 1; step <= count; ++step) {
            const auto& [name, act] =
                all[static_cast<std::size_t>(uniform(0, int(all.size()) - 1))];
            act();
            // The listed offsets are not compared here, as a search may still be under way; only
            // the end of the test waits for them.
            const QString broken = checkWindow();
            if (!broken.isEmpty()) {
                QFAIL(qPrintable(QStringLiteral("seed %1, action %2 (%3): %4")
                                     .arg(seed)
                                     .arg(step)
                                     .arg(QString::fromLatin1(name), broken)));
            }
        }

        // The last change wins over every search still running or waiting.
        formAction("builtInPicture")->trigger();
        m_picture = ex::sourcePicture();
        // Brightness and noise go back to 0 because bestOffsetsListed takes neither into account.
        spinBox("templateBrightness")->setValue(0);
        spinBox("pictureNoise")->setValue(0);
        // The storm may have left the search on or off, and triggering it while on would switch it
        // off.
        if (!search->isChecked()) {
            search->trigger();
        }
        QCOMPARE(checkWindow(), QString());
        const ex::Settings settings = ex::settingsOf(form());
        const QStringList wanted = bestOffsetsListed(settings);
        // Polls the table while events go on being handled, for up to a minute. The wanted list is
        // worked out once beforehand, from the settings the storm left.
        QTRY_COMPARE_WITH_TIMEOUT(listedBest(), wanted, 60000);
    }
};

NITEIRU_WINDOW_TEST_MAIN(EventStormTest)
#include "event_storm_test.moc"
