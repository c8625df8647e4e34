/*
 * Carries out the copy and save actions that the tolerance window supplies. Each trigger goes
 * through TApplication::invokeHandler to its handler, which first makes sure through shownCurves
 * that there are curves. The content is then made in full, and only after that does it reach the
 * clipboard or a save dialog.
 */
#include "tolerance_export.h"

#include "application.h"
#include "file_dialogs.h"
#include "search/tolerance_window.h"
#include "tolerance_sheet.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>

#include <stdexcept>

namespace niteiru {

namespace {

// Throws when the chart has no curves, so callers can use the reference without a check of their
// own.
const ToleranceCurves& shownCurves(const ToleranceWindow& window) {
    if (!window.chart().curves()) {
        throw std::runtime_error(QCoreApplication::translate("niteiru::ToleranceExport",
                                                             "There is no tolerance chart yet.")
                                     .toStdString());
    }
    return *window.chart().curves();
}

QImage chartPicture(const ToleranceWindow& window) {
    // Called only for its throw: without curves no picture is taken, and copyChart leaves the
    // clipboard as it was.
    shownCurves(window);
    return window.chartPicture();
}

} // namespace

// The window is also the QObject parent, so it deletes this object, and the connections end with
// it.
ToleranceExport::ToleranceExport(ToleranceWindow& window) : QObject(&window), m_window(window) {
    connect(&m_window.copyChart(), &QAction::triggered, this,
            [this] { TApplication::invokeHandler([this] { copyChart(); }); });
    connect(&m_window.saveChart(), &QAction::triggered, this,
            [this] { TApplication::invokeHandler([this] { saveChart(); }); });
    connect(&m_window.saveCurves(), &QAction::triggered, this,
            [this] { TApplication::invokeHandler([this] { saveCurves(); }); });
}

void ToleranceExport::copyChart() {
    QGuiApplication::clipboard()->setImage(chartPicture(m_window));
}

void ToleranceExport::saveChart() {
    // The chart as it is when the user asks, not when the dialog closes.
    QByteArray png;
    // The buffer writes straight into png, which is declared first so that it outlives the buffer.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Encoding into memory lets a failure surface here, before the user is asked for a path.
    if (!writer.write(chartPicture(m_window))) {
        throw std::runtime_error(
            QCoreApplication::translate("niteiru::ViewPictures", "The picture cannot be made: %1")
                .arg(writer.errorString())
                .toStdString());
    }
    askWhereToSave(m_window, tr("Save the chart"), QStringLiteral("tolerance.png"),
                   QCoreApplication::translate("niteiru::ViewPictures", "PNG pictures (*.png)"),
                   QStringLiteral("png"),
                   [png](const QString& path) { writeWholeFile(path, png); });
}

void ToleranceExport::saveCurves() {
    // Curves that change while the dialog is open do not reach the file, as the bytes are already
    // made.
    const QByteArray csv = toleranceCurvesAsCsv(shownCurves(m_window));
    askWhereToSave(
        m_window, tr("Save the curves"), QStringLiteral("tolerance.csv"),
        QCoreApplication::translate("niteiru::ScoreExport", "Comma-separated values (*.csv)"),
        QStringLiteral("csv"), [csv](const QString& path) { writeWholeFile(path, csv); });
}

} // namespace niteiru
