#pragma once

#include <QString>

#include <functional>

namespace niteiru::drive {

// How long a search may take at most, under the sanitizers too.
inline constexpr int SearchDeadline = 60000;

// Waits, handling events, until `check` finds nothing wrong (it returns an
// empty string) or SearchDeadline passes: then what it found last.
[[nodiscard]] QString waitUntilRight(const std::function<QString()>& check);

// Waits until every search that started has ended and its outcome has been
// handed to the window, up to SearchDeadline: what a search still running
// could show comes before this returns. Returns what it waited for when the
// deadline passed, or an empty string.
[[nodiscard]] QString waitForTheSearchesToEnd();

} // namespace niteiru::drive
