/*
 * Gives a table widget a copy action, a save action and a context menu that holds both. The
 * constructor wires everything; after that the exported text comes from the two callbacks, and the
 * table's cells are not read here.
 */
#include "table_export.h"

#include "application.h"
#include "drawing/context_menu.h"
#include "file_dialogs.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QTableWidget>

namespace niteiru {

TableExport::TableExport(QTableWidget& table, Texts texts, TabSeparated tabSeparated, Csv csv,
                         QObject* parent)
    : QObject(parent), m_table(table), m_texts(std::move(texts)),
      m_tabSeparated(std::move(tabSeparated)), m_csv(std::move(csv)) {
    auto* copyAction = new QAction(m_texts.copy, this); // owned by this
    auto* saveAction = new QAction(m_texts.save, this); // owned by this
    copyAction->setObjectName(QStringLiteral("copy") + m_texts.objectsName);
    saveAction->setObjectName(QStringLiteral("save") + m_texts.objectsName);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setShortcutContext(Qt::WidgetShortcut);
    // A shortcut works only once its action is added to a widget, and with WidgetShortcut it is
    // that widget's focus that counts.
    table.addAction(copyAction);
    connect(copyAction, &QAction::triggered, this,
            [this] { TApplication::invokeHandler([this] { copy(); }); });
    connect(saveAction, &QAction::triggered, this,
            [this] { TApplication::invokeHandler([this] { save(); }); });

    m_menu = std::make_unique<ContextMenu>(*table.viewport(), &table, [&table] {
        // From the keyboard: at the current cell, or else the first.
        const QModelIndex current = table.currentIndex();
        // The index is invalid when there is no current cell; visualRect answers in coordinates of
        // the viewport, the widget that the menu is given.
        return table.visualRect(current.isValid() ? current : table.model()->index(0, 0)).center();
    });
    m_menu->addEntries(
        *this, [copyAction, saveAction](QMenu& entries, const ContextMenu::Place& /*place*/) {
            entries.addAction(copyAction);
            entries.addAction(saveAction);
        });
}

// Defined here because deleting m_menu needs the complete ContextMenu, which the header only
// declares.
TableExport::~TableExport() = default;

void TableExport::copy() {
    QGuiApplication::clipboard()->setText(m_tabSeparated());
}

void TableExport::save() {
    const QByteArray csv = m_csv();
    // The lambda holds its own copy of the bytes, so it does not depend on this method's locals
    // when it runs.
    askWhereToSave(
        *m_table.window(), m_texts.saveTitle, m_texts.fileName,
        QCoreApplication::translate("niteiru::ScoreExport", "Comma-separated values (*.csv)"),
        QStringLiteral("csv"), [csv](const QString& path) { writeWholeFile(path, csv); });
}

} // namespace niteiru
