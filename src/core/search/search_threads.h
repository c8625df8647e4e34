#pragma once

#include <functional>
#include <string>
#include <vector>

namespace niteiru {

// The most threads a search runs on.
inline constexpr int MostSearchThreads = 64;

// The environment variable that sets how many threads the default search
// runs on, 1 … MostSearchThreads.
inline constexpr const char* SearchThreadsVariable = "NITEIRU_SEARCH_THREADS";

// How many threads the default search runs on: chosen once, at the first
// call, from NITEIRU_SEARCH_THREADS, or else one for each of the machine's
// cores, at most 8 (a search of this picture gains little from more); a
// value that is no whole number in range is said on standard error once,
// after "niteiru: ", and the cores counted instead.
[[nodiscard]] int defaultSearchThreads();

// What `requested` (null, or the variable's text) comes to: the number, or
// `cores` clamped to 1 … 8 with a complaint for text that is no number in
// range. The complaint is empty when the request was followed or absent.
struct SearchThreadsChoice {
    int threads = 1;
    std::string complaint;
};
[[nodiscard]] SearchThreadsChoice chooseSearchThreads(const char* requested, unsigned cores);

// Work in phases, each of independent parts: every part of a phase is done,
// by one thread or another, before any part of the next one starts.
struct WorkPhase {
    int parts = 0;
    std::function<void(int part)> work;
};

// Does the phases on up to `threads` threads, the calling one among them,
// and returns once all are done. When a part throws, the parts not yet
// started are left undone and the first exception is rethrown here once every
// thread has stopped. Where the system gives fewer threads than asked for,
// the threads there are do all the parts.
void runPhases(int threads, const std::vector<WorkPhase>& phases);

// Cuts rows 0 … rows - 1 into bands of consecutive rows, at least
// `leastRowsPerBand` each where there are that many, one band for each of up
// to `threads` threads, and calls work(first, end) for each band [first,
// end), on as many threads at once. Throws as runPhases does.
void splitRows(int rows, int threads, int leastRowsPerBand,
               const std::function<void(int first, int end)>& work);

} // namespace niteiru
