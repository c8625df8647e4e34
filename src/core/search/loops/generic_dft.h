// The discrete Fourier transform along the rows of a block of columns:
// written once and included once for each instruction set, inside that set's
// namespace, after it has defined Doubles, a GCC vector of doubles as wide as
// the set's vectors hold well; so no include guard.
//
// Radix 2: the forward transform decimates in frequency, from natural order to
// the order of reversed bits; the inverse decimates in time, from reversed
// bits back to natural order, with the twiddles conjugated. Each butterfly
// takes row a and row a + span of every column of the block at once.

constexpr int DoublesLanes = static_cast<int>(sizeof(Doubles) / sizeof(double));
static_assert(DftBlockColumns % DoublesLanes == 0);

[[gnu::always_inline]] inline Doubles loadDoubles(const double* at) {
    Doubles values;
    __builtin_memcpy(&values, at, sizeof values);
    return values;
}

[[gnu::always_inline]] inline void storeDoubles(double* at, Doubles values) {
    __builtin_memcpy(at, &values, sizeof values);
}

void forwardBlock(double* re, double* im, std::ptrdiff_t stride, int length, const double* cosines,
                  const double* sines) {
    for (int span = length / 2; span >= 1; span /= 2) {
        const int step = length / (2 * span);
        for (int first = 0; first < length; first += 2 * span) {
            for (int k = 0; k < span; ++k) {
                const double c = cosines[k * step];
                const double s = sines[k * step];
                double* aRe = re + (first + k) * stride;
                double* aIm = im + (first + k) * stride;
                double* bRe = aRe + span * stride;
                double* bIm = aIm + span * stride;
#pragma GCC unroll 8
                for (int column = 0; column < DftBlockColumns; column += DoublesLanes) {
                    const Doubles xRe = loadDoubles(aRe + column);
                    const Doubles xIm = loadDoubles(aIm + column);
                    const Doubles yRe = loadDoubles(bRe + column);
                    const Doubles yIm = loadDoubles(bIm + column);
                    storeDoubles(aRe + column, xRe + yRe);
                    storeDoubles(aIm + column, xIm + yIm);
                    const Doubles dRe = xRe - yRe;
                    const Doubles dIm = xIm - yIm;
                    storeDoubles(bRe + column, dRe * c - dIm * s);
                    storeDoubles(bIm + column, dRe * s + dIm * c);
                }
            }
        }
    }
}

void inverseBlock(double* re, double* im, std::ptrdiff_t stride, int length, const double* cosines,
                  const double* sines) {
    for (int span = 1; span < length; span *= 2) {
        const int step = length / (2 * span);
        for (int first = 0; first < length; first += 2 * span) {
            for (int k = 0; k < span; ++k) {
                const double c = cosines[k * step];
                const double s = -sines[k * step];
                double* aRe = re + (first + k) * stride;
                double* aIm = im + (first + k) * stride;
                double* bRe = aRe + span * stride;
                double* bIm = aIm + span * stride;
#pragma GCC unroll 8
                for (int column = 0; column < DftBlockColumns; column += DoublesLanes) {
                    const Doubles xRe = loadDoubles(aRe + column);
                    const Doubles xIm = loadDoubles(aIm + column);
                    const Doubles yRe = loadDoubles(bRe + column);
                    const Doubles yIm = loadDoubles(bIm + column);
                    const Doubles tRe = yRe * c - yIm * s;
                    const Doubles tIm = yRe * s + yIm * c;
                    storeDoubles(aRe + column, xRe + tRe);
                    storeDoubles(aIm + column, xIm + tIm);
                    storeDoubles(bRe + column, xRe - tRe);
                    storeDoubles(bIm + column, xIm - tIm);
                }
            }
        }
    }
}

void forwardDft(const DftJob& job) {
    for (int column = 0; column < job.columns; column += DftBlockColumns) {
        forwardBlock(job.re + column, job.im + column, job.stride, job.length, job.cosines,
                     job.sines);
    }
}

void inverseDft(const DftJob& job) {
    for (int column = 0; column < job.columns; column += DftBlockColumns) {
        inverseBlock(job.re + column, job.im + column, job.stride, job.length, job.cosines,
                     job.sines);
    }
}
