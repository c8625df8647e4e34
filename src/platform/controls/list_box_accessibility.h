#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace niteiru {

class TListBox;

// Makes a TListBox visible to assistive technology as a list whose items are
// its rows, each named by the list's item text.
QAccessibleInterface* listBoxAccessibilityFactory(const QString& className, QObject* object);

// Takes the rows in view as known the moment assistive technology starts to
// listen, so that their changes are announced from then on. Installed once.
void followListeningStart();

// What changed about the current row.
enum class CurrentRowChange { selected, focused };

// Tells assistive technology that the current row was selected, or that the
// list took the focus or moved its caret, and, whenever the list has the
// focus, that the focus is on the caret's row. This happens once the current event is done: a list
// that takes the focus is announced itself right after its focus-in event, and a new selection
// changes the rows' texts first. Nothing happens while no assistive technology listens.
void announceCurrentRow(TListBox& list, CurrentRowChange change);

// Tells assistive technology the new name of every row in view whose text
// differs from the name it last knew that row by, so that what it keeps of
// the rows does not go stale. Called whenever the rows in view are drawn.
void announceChangedRowNames(TListBox& list);

} // namespace niteiru
