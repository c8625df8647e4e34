#include "score_export.h"

#include "application.h"
#include "drawing/context_menu.h"
#include "feed/view_feed.h"
#include "file_dialogs.h"
#include "list_box.h"
#include "score_sheet.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <optional>
#include <stdexcept>

namespace niteiru {

namespace {

// The table as the rows show it now; throws when there is none to give.
TableFacts currentTable(ViewFeed& feed) {
    std::optional<TableFacts> facts = feed.tableFacts();
    if (!facts) {
        throw std::runtime_error(
            QCoreApplication::translate("niteiru::ScoreExport", "There are no scores to give yet.")
                .toStdString());
    }
    return std::move(*facts);
}

} // namespace

ScoreExport::ScoreExport(QWidget& window, TListBox& list, ViewFeed& feed, PictureName pictureName)
    : m_window(window), m_feed(feed), m_pictureName(std::move(pictureName)),
      m_copy(new QAction(tr("Copy scores"), this)), // owned by this
      m_save(new QAction(tr("Save scores…"), this)) {
    m_copy->setObjectName(QStringLiteral("copyScores"));
    m_copy->setShortcut(QKeySequence::Copy);
    // Ctrl+C copies the scores where the list has the focus, and nowhere else.
    m_copy->setShortcutContext(Qt::WidgetShortcut);
    list.addAction(m_copy);
    m_save->setObjectName(QStringLiteral("saveScores"));
    connect(m_copy, &QAction::triggered, this,
            [this] { TApplication::invokeHandler([this] { copyScores(); }); });
    connect(m_save, &QAction::triggered, this,
            [this] { TApplication::invokeHandler([this] { saveScores(); }); });
}

void ScoreExport::offerIn(ContextMenu& listMenu) {
    listMenu.addEntries(*this, [this](QMenu& entries, const ContextMenu::Place& /*place*/) {
        entries.addAction(m_copy);
        entries.addAction(m_save);
    });
}

void ScoreExport::copyScores() {
    QGuiApplication::clipboard()->setText(scoresAsTabSeparated(currentTable(m_feed)));
}

void ScoreExport::saveScores() {
    // The scores as they are when the user asks, not when the dialog closes.
    const QByteArray csv = scoresAsCsv(currentTable(m_feed), m_pictureName());
    askWhereToSave(m_window, tr("Save scores"), QStringLiteral("scores.csv"),
                   tr("Comma-separated values (*.csv)"), QStringLiteral("csv"),
                   [csv](const QString& path) { writeWholeFile(path, csv); });
}

} // namespace niteiru
