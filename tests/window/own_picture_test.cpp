// The user's own picture in the window: every way of opening one, what
// follows it, the built-in picture brought back, and the files refused with
// nothing lost.

#include "form_driver.h"
#include "form_test_case.h"
#include "picture_expectations.h"
#include "window_expectations.h"
#include "window_test_main.h"

#include "picture_at_start.h"
#include "picture_file.h"
#include "picture_fitting.h"
#include "program_arguments.h"
#include "unit1.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace ex = niteiru::expected;
namespace drive = niteiru::drive;
using niteiru::TBitmap;
using niteiru::TForm1;

namespace {

// The built-in picture turned left to right: a picture of the right size
// whose tiles differ from the built-in ones.
QImage mirroredBuiltInPicture() {
    // Mirroring keeps the size, so the window shows the picture without scaling and its pixels can
    // be compared exactly.
    return ex::grayImageOf(ex::sourcePicture())
        .mirrored(/*horizontally=*/true, /*vertically=*/false);
}

// A local file dropped on the window at `position` of `target`, as the
// window system delivers a drop: to the window, which takes it for its parts.
void dropFile(TForm1& form, QWidget& target, QPoint position, const QString& path) {
    // Both events point to this data, so it has to outlive them. sendEvent returns once the event
    // is handled, so callers can look at the window right after the drop.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // position is in the target's coordinates, but the events go to the form and need it in the
    // form's.
    const QPointF at = target.mapTo(&form, position);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&form, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&form, &drop);
    QVERIFY(drop.isAccepted());
}

using Opening = std::function<void(TForm1& form, const QString& path)>;

QString paneDescription(TForm1& form) {
    return QAccessible::queryAccessibleInterface(form.PaintBox1)->text(QAccessible::Description);
}

} // namespace

// Both types are columns of test data, which QtTest stores as meta types. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Opening)
Q_DECLARE_METATYPE(niteiru::PictureFileProblem)

class OwnPictureTest : public drive::FormTestCase {
    Q_OBJECT

private:
    // One folder serves all the tests and is deleted with this object, so files made by different
    // tests need different names.
    QTemporaryDir m_folder;
    QString m_mirrored;
    // The title before any file is opened. Expected titles are this, then " - " and the file's
    // name.
    QString m_caption;

    QString pathOf(const QString& name) const { return m_folder.filePath(name); }

    QImage paneShown() {
        // geometry() counts from the pane's parent, so this cuts out the right part as long as the
        // pane lies directly in the form. Converting to one fixed format keeps the comparison
        // independent of the format that grab delivers.
        return form()
            .grab(form().PaintBox1->geometry())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The pane, the template, Image2 and the rows as `picture` makes them.
    QString checkWindowShows(const TBitmap& picture) {
        // The result is empty when everything matches and otherwise tells the first difference, so
        // a QCOMPARE against QString() prints what is wrong. The pane is compared first, and the
        // settings check takes the rest for the same picture.
        const QString pane =
            ex::firstDifference(paneShown(), ex::paneFor(form().PaintBox1->font(), 0, picture));
        if (!pane.isEmpty()) {
            return QStringLiteral("the pane ") + pane;
        }
        return ex::checkWindowMatchesSettings(form(), picture);
    }

    // The window exactly as it is with the built-in picture.
    QString checkBuiltInWindow() {
        // The title and file path come first, then the pane's texts, then the pixels. A trace of
        // the user's file in any of them makes the result non-empty.
        if (form().windowTitle() != m_caption || !form().windowFilePath().isEmpty()) {
            return QStringLiteral("the title is %1").arg(form().windowTitle());
        }
        if (!form().PaintBox1->toolTip().isEmpty() || !paneDescription(form()).isEmpty()) {
            return QStringLiteral("the pane says %1").arg(paneDescription(form()));
        }
        return checkWindowShows(ex::sourcePicture());
    }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        m_mirrored = pathOf(QStringLiteral("mirrored.png"));
        // PNG is lossless, so the file gives back exactly the pixels that the tests compute again
        // with mirroredBuiltInPicture.
        QVERIFY(mirroredBuiltInPicture().save(m_mirrored));
    }

    void init() {
        QVERIFY(openForm());
        m_caption = form().windowTitle();
    }

    void cleanup() { closeForm(); }

    void everyWayInShowsThePicture_data() {
        QTest::addColumn<Opening>("opening");
        // Each row carries a function, so one test body can run all the ways in. The dialog is
        // answered after the key click has returned, so opening it must not block.
        QTest::newRow("Ctrl+O") << Opening([](TForm1& f, const QString& path) {
            QTest::keyClick(f.ListBox1, Qt::Key_O, Qt::ControlModifier);
            drive::acceptInFileDialog(path);
        });
        QTest::newRow("the pane's menu") << Opening([](TForm1& f, const QString& path) {
            drive::chooseFromContextMenu(f, *f.PaintBox1, QPoint(100, 100),
                                         QStringLiteral("openPicture"));
            drive::acceptInFileDialog(path);
        });
        QTest::newRow("the list's menu") << Opening([](TForm1& f, const QString& path) {
            drive::chooseFromContextMenu(f, *f.ListBox1->viewport(), QPoint(60, 100),
                                         QStringLiteral("openPicture"));
            drive::acceptInFileDialog(path);
        });
        QTest::newRow("a drop on the pane") << Opening([](TForm1& f, const QString& path) {
            dropFile(f, *f.PaintBox1, QPoint(50, 60), path);
        });
        QTest::newRow("a drop on the list") << Opening(
            [](TForm1& f, const QString& path) { dropFile(f, *f.ListBox1, QPoint(50, 60), path); });
        QTest::newRow("named at start") << Opening([](TForm1& f, const QString& path) {
            // argv points into these bytes, so they must stay alive until the arguments have been
            // read.
            const QByteArray bytes = QFile::encodeName(path);
            const std::array<const char*, 2> argv{"niteiru", bytes.constData()};
            const auto read = niteiru::readProgramArguments(argv);
            // std::get throws when the variant holds the other type, so the kind of result is
            // checked first.
            QVERIFY(std::holds_alternative<niteiru::ProgramArguments>(read));
            const std::optional<QByteArray> picture =
                std::get<niteiru::ProgramArguments>(read).picture;
            QCOMPARE(picture, std::optional(bytes));
            niteiru::showPictureAtStart(
                f, niteiru::PictureFit::cover,
                niteiru::PictureAtStart{*picture, niteiru::openPictureFile(path)});
            // Lets events that are already queued be handled before the window is compared.
            QTest::qWait(0);
        });
    }

    void everyWayInShowsThePicture() {
        QFETCH(Opening, opening);
        // Applied before the picture is opened, so the later comparison shows that opening a file
        // leaves the settings alone.
        const ex::Settings settings{17, 5, true, false};
        drive::applySettings(form(), settings);
        opening(form(), m_mirrored);
        // Polled, because a way in need not have finished when opening returns. The checks after
        // it rely on the title having changed.
        QTRY_COMPARE(form().windowTitle(), m_caption + QStringLiteral(" - mirrored.png"));
        QCOMPARE(form().windowFilePath(), QFileInfo(m_mirrored).absoluteFilePath());
        QCOMPARE(ex::settingsOf(form()), settings);
        QCOMPARE(checkWindowShows(ex::sourcePictureOf(mirroredBuiltInPicture())), QString());
        QCOMPARE(form().PaintBox1->toolTip(),
                 QStringLiteral("mirrored.png, 360 × 480, shown pixel for pixel"));
        // The accessible description gives the tool tip's facts as a sentence: "by" in place of
        // the sign, the unit named, and a full stop.
        QCOMPARE(paneDescription(form()),
                 QStringLiteral("mirrored.png, 360 by 480 pixels, shown pixel for pixel."));
        QVERIFY(boxes().shown().isEmpty());
    }

    void aLargerPictureIsScaledAndCut() {
        // To cover 360 × 480 with its shape kept, the photo needs the larger of 360/1000 and
        // 480/700, about 0.69. That makes it about 686 × 480, so the cut falls on the sides.
        QImage photo(1000, 700, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y) {
            for (int x = 0; x < photo.width(); ++x) {
                photo.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
            }
        }
        const QString path = pathOf(QStringLiteral("photo.jpg"));
        QVERIFY(photo.save(path, "JPEG", 95));
        dropFile(form(), *form().PaintBox1, QPoint(10, 10), path);
        // JPEG alters pixels when it saves, so the expected picture is decoded from the same file
        // and not taken from photo.
        const auto opened = niteiru::openPictureFile(path);
        QVERIFY(std::holds_alternative<niteiru::OpenedPicture>(opened));
        QCOMPARE(checkWindowShows(std::get<niteiru::OpenedPicture>(opened).picture), QString());
        QCOMPARE(
            form().PaintBox1->toolTip(),
            QStringLiteral("photo.jpg, 1000 × 700, scaled to 360 × 480 and cut at the centre"));
        QCOMPARE(paneDescription(form()),
                 QStringLiteral("photo.jpg, 1000 by 700 pixels, scaled to 360 by 480 and cut at "
                                "the centre."));
    }

    // A wide picture fitted whole lies across the middle with middle gray
    // above and below; the choice fits the shown file again at once, keeps
    // the settings, and holds for the next file opened.
    void theWholePictureIsShownOrCutAsChosen() {
        // These sizes set the two fits well apart. Fitted whole, the picture is halved to 360 ×
        // 150, which leaves 165 gray rows above and 165 below; to cover, it grows by 1.6 to 1152 ×
        // 480 and loses its sides.
        QImage wide(720, 300, QImage::Format_Grayscale8);
        for (int y = 0; y < wide.height(); ++y) {
            for (int x = 0; x < wide.width(); ++x) {
                wide.scanLine(y)[x] = static_cast<uchar>((x * 7 + y * 3) % 256);
            }
        }
        const QString path = pathOf(QStringLiteral("wide.png"));
        QVERIFY(wide.save(path));
        // Computes the expected picture straight from the pixels in memory, without the file or
        // the window. The span refers to wide's own bytes, so wide must stay alive and unchanged
        // while this is in use. The bytes per line are passed because image rows can be padded.
        const auto fitted = [&wide](niteiru::PictureFit fit) {
            return niteiru::fitPicture(
                {wide.width(), wide.height(), static_cast<std::size_t>(wide.bytesPerLine()),
                 std::span(wide.constBits(), static_cast<std::size_t>(wide.sizeInBytes()))},
                fit);
        };
        const ex::Settings settings{17, 5, true, false};
        drive::applySettings(form(), settings);
        dropFile(form(), *form().PaintBox1, QPoint(10, 10), path);
        // No fit has been chosen yet, so this also checks that a new window starts with cover.
        QCOMPARE(checkWindowShows(fitted(niteiru::PictureFit::cover)), QString());

        drive::chooseFromContextMenu(form(), *form().PaintBox1, QPoint(100, 100),
                                     QStringLiteral("fitContain"));
        QCOMPARE(checkWindowShows(fitted(niteiru::PictureFit::contain)), QString());
        QCOMPARE(ex::settingsOf(form()), settings);
        QCOMPARE(form().PaintBox1->toolTip(),
                 QStringLiteral("wide.png, 720 × 300, scaled to lie inside 360 × 480, gray 128 "
                                "around it"));
        QCOMPARE(paneDescription(form()),
                 QStringLiteral("wide.png, 720 by 300 pixels, scaled to lie inside 360 by 480, "
                                "gray level 128 around it."));

        // The next file is fitted whole too.
        const QString again = pathOf(QStringLiteral("again.png"));
        // The copy has the same pixels, so fitted still gives the expected result, while the new
        // name lets the title show that the second file was taken.
        QVERIFY(QFile::copy(path, again));
        dropFile(form(), *form().ListBox1, QPoint(50, 60), again);
        QTRY_COMPARE(form().windowTitle(), m_caption + QStringLiteral(" - again.png"));
        QCOMPARE(checkWindowShows(fitted(niteiru::PictureFit::contain)), QString());

        // The way back is taken from the list's menu. It has to start from the file's pixels
        // again: covering with the picture already fitted to 360 × 480 would keep the gray bands.
        drive::chooseFromContextMenu(form(), *form().ListBox1->viewport(), QPoint(60, 100),
                                     QStringLiteral("fitCover"));
        QCOMPARE(checkWindowShows(fitted(niteiru::PictureFit::cover)), QString());
        QCOMPARE(ex::settingsOf(form()), settings);
        QVERIFY(boxes().shown().isEmpty());
    }

    void theBuiltInPictureComesBackExactly_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("its key") << QStringLiteral("key");
        QTest::newRow("the pane's menu") << QStringLiteral("pane");
        QTest::newRow("the list's menu") << QStringLiteral("list");
    }

    void theBuiltInPictureComesBackExactly() {
        QFETCH(QString, how);
        const ex::Settings settings{40, 3, false, true};
        drive::applySettings(form(), settings);
        // The score map is on while the file is dropped and off again before the built-in picture
        // is brought back. The picture must change under it, and nothing of it may remain in the
        // final comparison.
        drive::scoreMapToggle(form())->trigger();
        dropFile(form(), *form().PaintBox1, QPoint(5, 5), m_mirrored);
        QVERIFY(paneDescription(form()).startsWith(QStringLiteral("mirrored.png")));
        drive::scoreMapToggle(form())->trigger();
        if (how == QLatin1String("key")) {
            QTest::keyClick(form().ListBox1, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        } else if (how == QLatin1String("pane")) {
            drive::chooseFromContextMenu(form(), *form().PaintBox1, QPoint(100, 100),
                                         QStringLiteral("builtInPicture"));
        } else {
            drive::chooseFromContextMenu(form(), *form().ListBox1->viewport(), QPoint(60, 100),
                                         QStringLiteral("builtInPicture"));
        }
        QCOMPARE(ex::settingsOf(form()), settings);
        QCOMPARE(checkBuiltInWindow(), QString());
    }

    void aBadFileChangesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<niteiru::PictureFileProblem>("problem");
        using Problem = niteiru::PictureFileProblem;
        // A PNG of 39 × 100; one of 64 × 64 cut short; and that one with a
        // header that claims 60000 × 60000, its checksum made good.
        const auto png = [](const QImage& image) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return bytes;
        };
        const QByteArray tooSmall = png(QImage(39, 100, QImage::Format_Grayscale8));
        QImage pattern(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < pattern.height(); ++y) {
            for (int x = 0; x < pattern.width(); ++x) {
                // x and y stay below 64, so x * 4 and y * 4 reach at most 252 and fit a colour
                // channel.
                pattern.setPixel(x, y, qRgb(x * 4, y * 4, x ^ y));
            }
        }
        const QByteArray whole = png(pattern);
        QByteArray huge = whole;
        // The header chunk's width and height, big-endian, from byte 16; its
        // CRC-32 over the chunk's type and data, from byte 29.
        for (const int at : {16, 20}) {
            // The signature takes 8 bytes, the chunk's length 4 and its type 4, so the width
            // starts at 16 and the height at 20. The four bytes make 0x0000ea60, which is 234 *
            // 256 + 96 = 60000.
            huge[at] = 0;
            huge[at + 1] = 0;
            huge[at + 2] = char(0xea);
            huge[at + 3] = char(0x60);
        }
        // Type and data take bytes 12 to 28, and the checksum sits in 29 to 32. With the old
        // checksum the file could be refused as damaged, and the row would not reach the size
        // limit.
        quint32 crc = 0xffffffffu;
        for (int i = 12; i < 29; ++i) {
            // Where char is signed, a byte such as 0xea would be sign-extended and disturb the
            // upper bits of crc; the cast prevents that.
            crc ^= static_cast<quint8>(huge[i]);
            for (int bit = 0; bit < 8; ++bit) {
                crc = (crc >> 1) ^ ((crc & 1u) != 0 ? 0xedb88320u : 0u);
            }
        }
        crc = ~crc;
        for (int i = 0; i < 4; ++i) {
            // Big-endian like the sizes: i = 0 writes the highest byte (shift 24) and i = 3 the
            // lowest (shift 0).
            huge[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xffu);
        }
        // The content goes unused in this row and the next, because the test writes no file for
        // either of them.
        QTest::newRow("missing") << QStringLiteral("nowhere.png") << QByteArray()
                                 << Problem::missing;
        QTest::newRow("a folder") << QStringLiteral("folder.png") << QByteArray()
                                  << Problem::unreadable;
        QTest::newRow("empty") << QStringLiteral("empty.png") << QByteArray("") << Problem::empty;
        // The name ends in .png, so the refusal has to come from the content.
        QTest::newRow("not a picture")
            << QStringLiteral("notes.png") << QByteArray("These are notes, not a picture.\n")
            << Problem::notAPicture;
        // Two thirds of the file keep the signature and the header but lose the closing chunk, so
        // it begins as a proper PNG and ends too early.
        QTest::newRow("damaged") << QStringLiteral("cut.png") << whole.left(whole.size() * 2 / 3)
                                 << Problem::damaged;
        // The pixel data is still that of the 64 × 64 picture, so the answer "too large" has to
        // come from the size claimed in the header, 3.6 billion pixels.
        QTest::newRow("too large") << QStringLiteral("huge.png") << huge << Problem::tooLarge;
        QTest::newRow("too small") << QStringLiteral("narrow.png") << tooSmall << Problem::tooSmall;
    }

    void aBadFileChangesNothing() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(niteiru::PictureFileProblem, problem);
        const QString path = pathOf(name);
        // A folder with the file's name exists but cannot be read as a file, which sets this case
        // apart from a missing one.
        if (problem == niteiru::PictureFileProblem::unreadable) {
            QVERIFY(QDir(m_folder.path()).mkpath(name));
        } else if (problem != niteiru::PictureFileProblem::missing) {
            // The file is closed when it goes out of scope at the end of this block, so its
            // content is written out before the drop.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
        }

        // What was shown before is the user's own picture, with settings of their own.
        const ex::Settings settings{30, 4, true, true};
        drive::applySettings(form(), settings);
        dropFile(form(), *form().PaintBox1, QPoint(5, 5), m_mirrored);
        // Read between the two drops, so these are the texts of the good picture that the bad file
        // must leave in place.
        const QString title = form().windowTitle();
        const QString toolTip = form().PaintBox1->toolTip();

        // dropFile also requires the drop to be accepted: the window takes a bad file and then
        // reports it in a box, instead of turning the drop away.
        dropFile(form(), *form().ListBox1, QPoint(5, 5), path);
        // The expected text comes from the program's own function, so a separate check makes sure
        // that it names the file.
        const QString message = niteiru::problemMessage(niteiru::PictureFileError{problem, path});
        QVERIFY2(message.contains(name), qPrintable(message));
        QCOMPARE(checkOneErrorBox(message), QString());

        QCOMPARE(form().windowTitle(), title);
        QCOMPARE(form().PaintBox1->toolTip(), toolTip);
        QCOMPARE(ex::settingsOf(form()), settings);
        QCOMPARE(checkWindowShows(ex::sourcePictureOf(mirroredBuiltInPicture())), QString());
    }

    void theWindowTakesOnePictureAndQtsOptionsAtStart() {
        using Arguments = std::vector<const char*>;
        // std::get throws if the arguments were refused, so an unexpected usage error cannot pass
        // for a result. errorOf relies on the same in the other direction.
        const auto pictureOf = [](const Arguments& argv) {
            const auto read = niteiru::readProgramArguments(argv);
            return std::get<niteiru::ProgramArguments>(read).picture;
        };
        QCOMPARE(pictureOf({"niteiru"}), std::nullopt);
        // -platform takes the next argument as its value, so "offscreen" is not mistaken for a
        // picture. -style=fusion carries its value within itself and takes nothing after it.
        QCOMPARE(pictureOf({"niteiru", "-platform", "offscreen", "a.png", "-style=fusion"}),
                 std::optional(QByteArray("a.png")));
        // After "--" a leading dash no longer marks an option, so the name is taken as it stands.
        QCOMPARE(pictureOf({"niteiru", "--", "-a.png"}), std::optional(QByteArray("-a.png")));
        const auto errorOf = [](const Arguments& argv) {
            const auto read = niteiru::readProgramArguments(argv);
            return std::get<niteiru::UsageError>(read).message;
        };
        QCOMPARE(errorOf({"niteiru", "a.png", "b.png"}),
                 QStringLiteral("unexpected argument 'b.png'"));
        QVERIFY(errorOf({"niteiru", "--colour"}).contains(QStringLiteral("colour")));
        // Here -platform comes last, without the value it needs, and the message has to name it.
        QVERIFY(errorOf({"niteiru", "-platform"}).contains(QStringLiteral("-platform")));
    }
};

NITEIRU_WINDOW_TEST_MAIN(OwnPictureTest)
#include "own_picture_test.moc"
