#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QTableWidget;

namespace niteiru {

class ContextMenu;

// A table's rows out of the window: its copy action (Ctrl+C where the table
// has the focus, not its cell) puts them on the clipboard as tab-separated
// text, its save action writes them as CSV; both in the table's own context
// menu (the right button, the Menu key or Shift+F10). What is copied or
// saved is taken when the user asks, not when the save dialog closes; a
// failure is reported by the application's handler.
class TableExport : public QObject {
    Q_OBJECT

public:
    struct Texts {
        QString copy;        // the copy action's text
        QString save;        // the save action's text
        QString saveTitle;   // the save dialog's title
        QString fileName;    // the name the save dialog offers
        QString objectsName; // the actions' object names: copy… and save…
    };
    using TabSeparated = std::function<QString()>;
    using Csv = std::function<QByteArray()>;

    // `table` must outlive it; the save dialog opens over the table's window.
    TableExport(QTableWidget& table, Texts texts, TabSeparated tabSeparated, Csv csv,
                QObject* parent = nullptr);
    ~TableExport() override;

private:
    void copy();
    void save();

    QTableWidget& m_table;
    Texts m_texts;
    TabSeparated m_tabSeparated;
    Csv m_csv;
    std::unique_ptr<ContextMenu> m_menu;
};

} // namespace niteiru
