#pragma once

#include "search/search_kernel.h"
#include "search/search_threads.h"

namespace niteiru {

// How the sums of products that the squared differences and the correlation
// are made of are worked out: straight from the pixels, or through the
// discrete Fourier transform, rounded to the whole numbers they are (where
// its bound on the transform's error allows; else straight from the pixels).
// `fastest` takes whichever is the faster for the sizes and the kernel.
enum class ProductMethod { fastest, direct, dft };

// How a search works out its surfaces: none of it changes a single value.
struct SearchMethod {
    SearchKernel kernel = defaultSearchKernel();
    // Threads that share the rows of a surface, the calling one among them.
    int threads = defaultSearchThreads();
    ProductMethod products = ProductMethod::fastest;
};

} // namespace niteiru
