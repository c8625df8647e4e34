#pragma once

#include <QObject>

#include <functional>

namespace niteiru {

class TListBox;

// Calls `drawn` each time the list draws its rows, just before it does. Every
// change of what the rows show draws them, so a view that follows the rows
// is made afresh here and shows the change in the same drawing. Ends with
// `context`.
void followRowDrawings(TListBox& list, QObject& context, std::function<void()> drawn);

} // namespace niteiru
