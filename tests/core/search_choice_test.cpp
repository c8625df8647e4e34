// Which kernel and how many threads a search takes: asked for by name, by the
// environment of a process of its own, and the threads sharing the work.

#include "search/search_kernel.h"
#include "search/search_threads.h"

#include "search_reference.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this array of "NAME=value" strings, which ends with a
// null pointer.
extern char** environ;

using namespace niteiru;
using namespace niteiru::test;

namespace {

// Lists kernels whether or not this processor runs them, so that refusals are tested too. A kernel
// left out here is skipped by the tests that loop over the list.
constexpr std::array EveryKernel = {SearchKernel::plain, SearchKernel::sse2, SearchKernel::avx2,
                                    SearchKernel::avx512bw, SearchKernel::avx512vnni};

// What the probe prints on standard output and on standard error when run
// with `variables` added to this process's environment.
struct ProbeOutput {
    std::string out;
    std::string err;
};

// Reads until the end of the pipe or an error, both of which make count zero or less. The end
// comes only once every write end is closed, so the caller has to close its own first or this
// waits for ever.
std::string readAll(int descriptor) {
    std::string text;
    std::array<char, 256> chunk{};
    for (ssize_t count = 0; (count = read(descriptor, chunk.data(), chunk.size())) > 0;) {
        text.append(chunk.data(), static_cast<std::size_t>(count));
    }
    return text;
}

// Starts the probe with its output and error streams led into two pipes, reads both to the end,
// then waits for it to exit. Throws when a pipe, the start or the probe itself fails, so a
// returned result comes from a run that ended with status 0.
ProbeOutput runProbe(const std::vector<std::string>& variables) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry(*variable);
        // rfind from position 0 can match only at the start, so this tests for a prefix. Search
        // settings of the surrounding environment are dropped; otherwise a NITEIRU_SEARCH_THREADS
        // set outside would change what the tests see.
        if (entry.rfind("NITEIRU_SEARCH_", 0) != 0) {
            environment.push_back(entry);
        }
    }
    environment.insert(environment.end(), variables.begin(), variables.end());
    // These pointers lead into the strings of `environment`, which must therefore be complete by
    // now: adding an entry later could move the strings and leave the pointers dangling.
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    std::array<int, 2> out{};
    std::array<int, 2> err{};
    if (pipe(out.data()) != 0 || pipe(err.data()) != 0) {
        throw std::runtime_error("no pipe for the probe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order they are added. The write ends become its standard
    // output and error, and the read ends, which only this process uses, are closed there.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    std::string path = NITEIRU_SEARCH_CHOICE_PROBE;
    std::array<char*, 2> argv = {path.data(), nullptr};
    pid_t child = 0;
    // posix_spawn returns the error number itself, with 0 for success. It takes the path as given
    // and does not search PATH.
    const int spawned =
        posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write ends are closed whether or not the start succeeded. Left open, they would
    // keep readAll from ever seeing the end of the pipes.
    close(out[1]);
    close(err[1]);
    if (spawned != 0) {
        close(out[0]);
        close(err[0]);
        throw std::runtime_error("the probe " + path + " did not start");
    }
    ProbeOutput output;
    // The probe writes a line to each at most: neither pipe fills up.
    output.out = readAll(out[0]);
    output.err = readAll(err[0]);
    close(out[0]);
    close(err[0]);
    int status = 0;
    // Waiting after the reads collects the exit status and leaves no zombie process behind. The
    // exit code can be read only if the child exited by itself, hence WIFEXITED comes first; death
    // by a signal counts as failure too.
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the probe failed");
    }
    return output;
}

// Gives the name as a std::string, which can be joined to messages with + and passed on through
// c_str().
std::string nameOf(SearchKernel kernel) {
    return std::string(searchKernelName(kernel));
}

TEST(SearchChoiceTest, EachKernelHasANameThatNamesIt) {
    for (const SearchKernel kernel : EveryKernel) {
        EXPECT_EQ(searchKernelNamed(searchKernelName(kernel)), kernel) << nameOf(kernel);
    }
    // The loop above would still pass if a name were misspelled the same way in both directions;
    // this pins one spelling. Names are matched with case, so "AVX2" is not avx2.
    EXPECT_EQ(searchKernelName(SearchKernel::avx512bw), "avx512bw");
    EXPECT_FALSE(searchKernelNamed("AVX2").has_value());
    EXPECT_FALSE(searchKernelNamed("").has_value());
}

TEST(SearchChoiceTest, TheKernelsThatRunHereComePlainFirstFastestLast) {
    const std::vector<SearchKernel> runnable = runnableSearchKernels();
    ASSERT_FALSE(runnable.empty());
    EXPECT_EQ(runnable.front(), SearchKernel::plain);
    EXPECT_EQ(runnable.back(), fastestSearchKernel());
    // The comparison uses the order of the enumerators, so SearchKernel has to list its kernels
    // from plain to fastest.
    EXPECT_TRUE(std::is_sorted(runnable.begin(), runnable.end()));
    for (const SearchKernel kernel : EveryKernel) {
        EXPECT_EQ(std::count(runnable.begin(), runnable.end(), kernel) == 1,
                  searchKernelRuns(kernel))
            << nameOf(kernel);
    }
}

TEST(SearchChoiceTest, ARequestedKernelIsTakenWhereItRunsAndSaidOtherwise) {
    // A null pointer stands for an unset variable. That and an empty string both mean that nothing
    // was asked for, so the fastest kernel is taken.
    EXPECT_EQ(chooseSearchKernel(nullptr).kernel, fastestSearchKernel());
    EXPECT_EQ(chooseSearchKernel(nullptr).complaint, "");
    EXPECT_EQ(chooseSearchKernel("").kernel, fastestSearchKernel());
    for (const SearchKernel kernel : EveryKernel) {
        SCOPED_TRACE(nameOf(kernel));
        // The temporary string lives only until the end of this statement, so the choice must not
        // keep a pointer into it.
        const SearchKernelChoice choice = chooseSearchKernel(nameOf(kernel).c_str());
        if (searchKernelRuns(kernel)) {
            EXPECT_EQ(choice.kernel, kernel);
            EXPECT_EQ(choice.complaint, "");
        } else {
            EXPECT_EQ(choice.kernel, fastestSearchKernel());
            EXPECT_EQ(choice.complaint, "NITEIRU_SEARCH_KERNEL names " + nameOf(kernel) +
                                            ", which this processor cannot run, so the search "
                                            "uses " +
                                            nameOf(fastestSearchKernel()) + ".");
        }
    }
    const SearchKernelChoice unknown = chooseSearchKernel("neon");
    EXPECT_EQ(unknown.kernel, fastestSearchKernel());
    EXPECT_EQ(unknown.complaint,
              "NITEIRU_SEARCH_KERNEL names no search kernel, \"neon\" (plain, sse2, avx2, "
              "avx512bw or avx512vnni), so the search uses " +
                  nameOf(fastestSearchKernel()) + ".");
}

// The environment chooses the default search's kernel once, in a process of
// its own, and says on standard error what it could not follow.
TEST(SearchChoiceTest, TheEnvironmentChoosesTheDefaultKernel) {
    const ProbeOutput unset = runProbe({});
    // The probe prints a line such as "avx2 4"; the part before the space is the kernel, the part
    // after it the number of threads with the line end.
    EXPECT_EQ(unset.out.substr(0, unset.out.find(' ')), nameOf(fastestSearchKernel()));
    EXPECT_EQ(unset.err, "");
    for (const SearchKernel kernel : EveryKernel) {
        SCOPED_TRACE(nameOf(kernel));
        const ProbeOutput probe = runProbe({"NITEIRU_SEARCH_KERNEL=" + nameOf(kernel)});
        const std::string chosen = probe.out.substr(0, probe.out.find(' '));
        if (searchKernelRuns(kernel)) {
            EXPECT_EQ(chosen, nameOf(kernel));
            EXPECT_EQ(probe.err, "");
        } else {
            EXPECT_EQ(chosen, nameOf(fastestSearchKernel()));
            // The expected complaint is built in this process, which works because the probe runs
            // on the same processor. The probe adds the "niteiru: " in front and the line end.
            EXPECT_EQ(probe.err,
                      "niteiru: " + chooseSearchKernel(nameOf(kernel).c_str()).complaint + "\n");
        }
    }
    const ProbeOutput unknown = runProbe({"NITEIRU_SEARCH_KERNEL=sse9"});
    EXPECT_EQ(unknown.out.substr(0, unknown.out.find(' ')), nameOf(fastestSearchKernel()));
    EXPECT_NE(unknown.err.find("names no search kernel, \"sse9\""), std::string::npos)
        << unknown.err;
}

TEST(SearchChoiceTest, TheEnvironmentChoosesTheDefaultThreads) {
    const ProbeOutput two = runProbe({"NITEIRU_SEARCH_THREADS=2"});
    EXPECT_EQ(two.out.substr(two.out.find(' ') + 1), "2\n");
    EXPECT_EQ(two.err, "");
    const ProbeOutput none = runProbe({"NITEIRU_SEARCH_THREADS=0"});
    EXPECT_NE(none.err.find("NITEIRU_SEARCH_THREADS is \"0\", not a number of threads from 1 "
                            "to 64"),
              std::string::npos)
        << none.err;
}

TEST(SearchChoiceTest, ThreadsAreTheCoresUpToEightUnlessAWholeNumberIsAskedFor) {
    struct Case {
        const char* requested;
        unsigned cores;
        int threads;
        bool complaint;
    };
    // Unset on 15 cores gives 8, the upper limit, and 0 cores still gives 1 thread. A request is
    // not held to the cores or to 8: "64" on 4 cores gives 64. "65" is out of range and "3 " has a
    // trailing space, so both fall back to the 4 cores with a complaint.
    for (const Case c : {Case{nullptr, 2, 2, false}, Case{nullptr, 0, 1, false},
                         Case{nullptr, 15, 8, false}, Case{"", 4, 4, false}, Case{"1", 4, 1, false},
                         Case{"64", 4, 64, false}, Case{"65", 4, 4, true}, Case{"-2", 4, 4, true},
                         Case{"3 ", 4, 4, true}, Case{"two", 4, 4, true}}) {
        SCOPED_TRACE(std::string(c.requested == nullptr ? "unset" : c.requested) + ", " +
                     std::to_string(c.cores) + " cores");
        const SearchThreadsChoice choice = chooseSearchThreads(c.requested, c.cores);
        EXPECT_EQ(choice.threads, c.threads);
        EXPECT_EQ(choice.complaint.empty(), !c.complaint);
    }
}

TEST(SearchChoiceTest, EveryPartOfEachPhaseIsDoneOnceBeforeTheNextPhase) {
    for (const int threads : {1, 2, 5, 64}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        // The vector gets its full size here because atomics can be neither copied nor moved, so
        // it could not grow later. All counts start at zero.
        std::vector<std::atomic<int>> done(30);
        std::atomic<int> early{0};
        // The first phase counts each of its 30 parts. Each of the 7 parts of the second looks at
        // all 30 counts and raises `early` for any that is not yet 1, so starting a phase too soon
        // shows up. 64 threads is more than there are parts.
        runPhases(threads, {{30, [&](int part) { ++done[static_cast<std::size_t>(part)]; }},
                            {7, [&](int) {
                                 for (const std::atomic<int>& count : done) {
                                     if (count != 1) {
                                         ++early;
                                     }
                                 }
                             }}});
        for (const std::atomic<int>& count : done) {
            EXPECT_EQ(count, 1);
        }
        EXPECT_EQ(early, 0);
    }
}

TEST(SearchChoiceTest, AShareOfTheRowsThrowingReachesTheCaller) {
    // With one thread and with several, the exception has to come out of runPhases with its own
    // type. On a worker thread it must be carried over to the caller, since an exception that
    // leaves a thread's function ends the process.
    for (const int threads : {1, 3}) {
        EXPECT_THROW(runPhases(threads, {{12,
                                          [](int part) {
                                              if (part == 5) {
                                                  throw std::range_error(
                                                      "the sixth share of the rows");
                                              }
                                          }},
                                         {3, [](int) {}}}),
                     std::range_error);
    }
}

TEST(SearchChoiceTest, RowsAreSplitIntoConsecutiveBandsThatCoverThemOnce) {
    struct Case {
        int rows;
        int threads;
        int least;
    };
    // 441 rows do not divide evenly by 2, 5 rows are fewer than the least of 8, and 0 rows must
    // give no band at all.
    for (const Case c : {Case{441, 2, 8}, Case{441, 7, 8}, Case{5, 4, 8}, Case{1, 3, 1},
                         Case{100, 64, 1}, Case{0, 3, 8}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, " + std::to_string(c.threads) + " threads");
        std::mutex lock;
        std::vector<std::pair<int, int>> bands;
        splitRows(c.rows, c.threads, c.least, [&](int first, int end) {
            // Bands may be handed out on several threads at once, so the shared list is locked,
            // and it is sorted afterwards because they can arrive in any order.
            const std::lock_guard guard(lock);
            bands.emplace_back(first, end);
        });
        std::sort(bands.begin(), bands.end());
        int next = 0;
        for (const auto& [first, end] : bands) {
            // `end` is one past the last row of a band. Each band must start where the one before
            // ended and hold at least one row, which rules out gaps, overlaps and empty bands;
            // `next` then has to finish at the number of rows.
            EXPECT_EQ(first, next);
            EXPECT_GT(end, first);
            next = end;
        }
        EXPECT_EQ(next, c.rows);
        EXPECT_LE(static_cast<int>(bands.size()), std::max(1, c.threads));
    }
}

} // namespace
