/*
 * Settles how many threads a search gets and spreads its work over them. The environment's request
 * is read once per process and the answer kept in a function static. splitRows turns a row count
 * into one phase whose parts are row bands and hands it to runPhases. There the calling thread and
 * its helpers run the same loop, drawing part numbers from an atomic counter per phase and meeting
 * at a barrier when a phase ends.
 */
#include "search/search_threads.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace niteiru {

namespace {

// More threads than this find too little of one search of the program's
// picture to do each to make up for starting.
constexpr int MostDefaultThreads = 8;

} // namespace

SearchThreadsChoice chooseSearchThreads(const char* requested, unsigned cores) {
    // The cap at 1024 comes before the cast, since a huge unsigned count could turn negative as an
    // int. A count of 0, which hardware_concurrency gives when it does not know, becomes 1.
    const int counted = std::clamp(static_cast<int>(std::min(cores, 1024U)), 1, MostDefaultThreads);
    if (requested == nullptr || *requested == '\0') {
        return {counted, {}};
    }
    const std::string text(requested);
    int threads = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), threads);
    // The whole text must be used up, so "12x" and "8 " are refused, as are a leading space or
    // plus sign, which from_chars does not take.
    if (error != std::errc{} || end != text.data() + text.size() || threads < 1 ||
        threads > MostSearchThreads) {
        return {counted, std::string(SearchThreadsVariable) + " is \"" + text +
                             "\", not a number of threads from 1 to " +
                             std::to_string(MostSearchThreads) + ", so the search runs on " +
                             std::to_string(counted) + "."};
    }
    return {threads, {}};
}

int defaultSearchThreads() {
    static const int chosen = [] {
        const SearchThreadsChoice choice = chooseSearchThreads(std::getenv(SearchThreadsVariable),
                                                               std::thread::hardware_concurrency());
        if (!choice.complaint.empty()) {
            std::cerr << "niteiru: " << choice.complaint << '\n';
        }
        return choice.threads;
    }();
    return chosen;
}

void runPhases(int threads, const std::vector<WorkPhase>& phases) {
    int mostParts = 1;
    for (const WorkPhase& phase : phases) {
        mostParts = std::max(mostParts, phase.parts);
    }
    // More threads than the largest phase has parts would only wait: 8 threads for phases of 3 and
    // 5 parts become 5.
    threads = std::clamp(threads, 1, std::min(mostParts, MostSearchThreads));
    if (threads == 1) {
        for (const WorkPhase& phase : phases) {
            for (int part = 0; part < phase.parts; ++part) {
                phase.work(part);
            }
        }
        return;
    }

    // Each phase's parts go to whichever thread asks next, so that the parts
    // get done however many threads there are.
    const auto nextPart = std::make_unique<std::atomic<int>[]>(phases.size());
    std::barrier<> phaseEnd(threads);
    std::atomic<bool> failed{false};
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto member = [&] {
        for (std::size_t index = 0; index < phases.size(); ++index) {
            const WorkPhase& phase = phases[index];
            try {
                // The increment hands out each part number once. A thread that draws a number past
                // the end leaves the loop, so a phase of no parts goes straight to the barrier.
                for (int part = nextPart[index]++; part < phase.parts && !failed;
                     part = nextPart[index]++) {
                    phase.work(part);
                }
            } catch (...) {
                const std::lock_guard lock(failureLock);
                if (!failure) {
                    failure = std::current_exception();
                }
                failed = true;
            }
            // Reached after a failure too: a thread that left early would keep the others waiting
            // here for good.
            phaseEnd.arrive_and_wait();
        }
    };

    std::vector<std::thread> helpers;
    // Reserved before any thread starts, because a reallocation that failed later would destroy
    // joinable threads and end the program.
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    for (int helper = 1; helper < threads; ++helper) {
        try {
            helpers.emplace_back(member);
        } catch (const std::system_error&) {
            // Gives up the missing helper's place in the barrier, which otherwise would wait for
            // it in the first phase.
            phaseEnd.arrive_and_drop();
        }
    }
    member();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void splitRows(int rows, int threads, int leastRowsPerBand,
               const std::function<void(int first, int end)>& work) {
    if (rows <= 0) {
        return;
    }
    const int least = std::max(1, leastRowsPerBand);
    const int bands =
        std::clamp(std::min(threads, (rows + least - 1) / least), 1, MostSearchThreads);
    runPhases(bands, {{bands, [&](int band) {
                           // Multiplied as long long, since rows * band can overflow an int. One
                           // band's end is the next one's first: 10 rows in 3 bands give 0-3, 3-6
                           // and 6-10.
                           const int first =
                               static_cast<int>(static_cast<long long>(rows) * band / bands);
                           const int end =
                               static_cast<int>(static_cast<long long>(rows) * (band + 1) / bands);
                           work(first, end);
                       }}});
}

} // namespace niteiru
