// Says which kernel and how many threads the default search takes in this
// process's environment: "avx2 4". The search choice test runs it with
// NITEIRU_SEARCH_KERNEL and NITEIRU_SEARCH_THREADS set.

#include "search/search_kernel.h"
#include "search/search_threads.h"

#include <iostream>

int main() {
    std::cout << niteiru::searchKernelName(niteiru::defaultSearchKernel()) << ' '
              << niteiru::defaultSearchThreads() << '\n';
    return 0;
}
