#include "best_offsets_export.h"

#include "application.h"
#include "best_offsets_sheet.h"
#include "drawing/context_menu.h"
#include "file_dialogs.h"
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

// The outcome the table shows now; throws when it shows none.
std::shared_ptr<const SearchOutcome> shownOutcome(const SearchView& search) {
    std::shared_ptr<const SearchOutcome> outcome = search.outcome();
    if (!outcome) {
        throw std::runtime_error(QCoreApplication::translate("niteiru::BestOffsetsExport",
                                                             "There are no best offsets yet.")
                                     .toStdString());
    }
    return outcome;
}

} // namespace

BestOffsetsExport::BestOffsetsExport(SearchView& search)
    : m_search(search), m_copy(new QAction(tr("Copy the best offsets"), this)), // owned by this
      m_save(new QAction(tr("Save the best offsets…"), this)) {
    QTableWidget& table = m_search.bestOffsetsTable();
    m_copy->setObjectName(QStringLiteral("copyBestOffsets"));
    m_copy->setShortcut(QKeySequence::Copy);
    // Ctrl+C copies the whole table where it has the focus, not its cell.
    m_copy->setShortcutContext(Qt::WidgetShortcut);
    table.addAction(m_copy);
    m_save->setObjectName(QStringLiteral("saveBestOffsets"));
    connect(m_copy, &QAction::triggered, this,
            [this] { TApplication::invokeHandler([this] { copyBestOffsets(); }); });
    connect(m_save, &QAction::triggered, this,
            [this] { TApplication::invokeHandler([this] { saveBestOffsets(); }); });

    m_menu = std::make_unique<ContextMenu>(*table.viewport(), &table, [&table] {
        // From the keyboard: at the current cell, or else the first.
        const QModelIndex current = table.currentIndex();
        return table.visualRect(current.isValid() ? current : table.model()->index(0, 0)).center();
    });
    m_menu->addEntries(*this, [this](QMenu& entries, const ContextMenu::Place& /*place*/) {
        entries.addAction(m_copy);
        entries.addAction(m_save);
    });
}

BestOffsetsExport::~BestOffsetsExport() = default;

void BestOffsetsExport::copyBestOffsets() {
    QGuiApplication::clipboard()->setText(
        bestOffsetsAsTabSeparated(*shownOutcome(m_search), m_search.decimalSeparator()));
}

void BestOffsetsExport::saveBestOffsets() {
    // The table as it is when the user asks, not when the dialog closes.
    const QByteArray csv = bestOffsetsAsCsv(*shownOutcome(m_search));
    askWhereToSave(
        *m_search.bestOffsetsTable().window(), tr("Save the best offsets"),
        QStringLiteral("best-offsets.csv"),
        QCoreApplication::translate("niteiru::ScoreExport", "Comma-separated values (*.csv)"),
        QStringLiteral("csv"), [csv](const QString& path) { writeWholeFile(path, csv); });
}

} // namespace niteiru
