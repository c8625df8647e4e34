#include "matches_export.h"

#include "application.h"
#include "drawing/context_menu.h"
#include "file_dialogs.h"
#include "matches_sheet.h"
#include "search/matches_panel.h"
#include "search/search_view.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QTableWidget>

#include <stdexcept>

namespace niteiru {

namespace {

// The matches the list shows now; throws when it shows none.
std::shared_ptr<const FoundMatches> shownMatches(const SearchView& search) {
    std::shared_ptr<const FoundMatches> found = search.matchesPanel().found();
    if (!found || found->outcome != search.outcome()) {
        throw std::runtime_error(
            QCoreApplication::translate("niteiru::MatchesExport", "There are no matches yet.")
                .toStdString());
    }
    return found;
}

} // namespace

MatchesExport::MatchesExport(SearchView& search)
    : m_search(search), m_copy(new QAction(tr("Copy the matches"), this)), // owned by this
      m_save(new QAction(tr("Save the matches…"), this)) {
    QTableWidget& table = m_search.matchesPanel().matchesTable();
    m_copy->setObjectName(QStringLiteral("copyMatches"));
    m_copy->setShortcut(QKeySequence::Copy);
    // Ctrl+C copies every match where the list has the focus, not its cell.
    m_copy->setShortcutContext(Qt::WidgetShortcut);
    table.addAction(m_copy);
    m_save->setObjectName(QStringLiteral("saveMatches"));
    connect(m_copy, &QAction::triggered, this,
            [this] { TApplication::invokeHandler([this] { copyMatches(); }); });
    connect(m_save, &QAction::triggered, this,
            [this] { TApplication::invokeHandler([this] { saveMatches(); }); });

    m_menu = std::make_unique<ContextMenu>(*table.viewport(), &table, [&table] {
        const QModelIndex current = table.currentIndex();
        return table.visualRect(current.isValid() ? current : table.model()->index(0, 0)).center();
    });
    m_menu->addEntries(*this, [this](QMenu& entries, const ContextMenu::Place& /*place*/) {
        entries.addAction(m_copy);
        entries.addAction(m_save);
    });
}

MatchesExport::~MatchesExport() = default;

void MatchesExport::copyMatches() {
    QGuiApplication::clipboard()->setText(matchesAsTabSeparated(
        *shownMatches(m_search), m_search.matchesPanel().threshold(), m_search.decimalSeparator()));
}

void MatchesExport::saveMatches() {
    // The matches as they are when the user asks, not when the dialog closes.
    const QByteArray csv =
        matchesAsCsv(*shownMatches(m_search), m_search.matchesPanel().threshold());
    askWhereToSave(
        *m_search.matchesPanel().matchesTable().window(), tr("Save the matches"),
        QStringLiteral("matches.csv"),
        QCoreApplication::translate("niteiru::ScoreExport", "Comma-separated values (*.csv)"),
        QStringLiteral("csv"), [csv](const QString& path) { writeWholeFile(path, csv); });
}

} // namespace niteiru
