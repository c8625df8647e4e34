// The discrete Fourier transform along the rows of a block of columns:
// written once and included once for each instruction set, inside that set's
// namespace, after it has defined Doubles, a GCC vector of doubles as wide as
// the set's vectors hold well; so no include guard.
//
// Radix 2, two stages at a time: the forward transform decimates in
// frequency, from natural order to the order of reversed bits; the inverse
// decimates in time, from reversed bits back to natural order, with the
// twiddles conjugated. Each butterfly takes its rows of every column of the
// block at once.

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

// Complex numbers, one in each lane: real parts and imaginary parts.
struct ComplexDoubles {
    Doubles re;
    Doubles im;
};

[[gnu::always_inline]] inline ComplexDoubles loadComplex(const double* re, const double* im) {
    return {loadDoubles(re), loadDoubles(im)};
}

[[gnu::always_inline]] inline void storeComplex(double* re, double* im, ComplexDoubles z) {
    storeDoubles(re, z.re);
    storeDoubles(im, z.im);
}

[[gnu::always_inline]] inline ComplexDoubles operator+(ComplexDoubles a, ComplexDoubles b) {
    return {a.re + b.re, a.im + b.im};
}

[[gnu::always_inline]] inline ComplexDoubles operator-(ComplexDoubles a, ComplexDoubles b) {
    return {a.re - b.re, a.im - b.im};
}

// z * (c + is): each lane times one twiddle.
[[gnu::always_inline]] inline ComplexDoubles times(ComplexDoubles z, double c, double s) {
    return {z.re * c - z.im * s, z.re * s + z.im * c};
}

// z * -i, or z * i for the inverse.
[[gnu::always_inline]] inline ComplexDoubles quarterTurn(ComplexDoubles z, bool inverse) {
    return inverse ? ComplexDoubles{-z.im, z.re} : ComplexDoubles{z.im, -z.re};
}

// The rows of a block: row k's columns from re + k * stride and im + k * stride.
struct BlockRows {
    double* re;
    double* im;
    std::ptrdiff_t stride;
    [[nodiscard]] double* reAt(int row, int column) const { return re + row * stride + column; }
    [[nodiscard]] double* imAt(int row, int column) const { return im + row * stride + column; }
};

// One radix-2 stage of the forward transform: rows k and k + span of each
// group of 2 span rows.
void forwardStage(const BlockRows& rows, int length, int span, const double* cosines,
                  const double* sines) {
    const int step = length / (2 * span);
    for (int first = 0; first < length; first += 2 * span) {
        for (int k = 0; k < span; ++k) {
            const double c = cosines[k * step];
            const double s = sines[k * step];
#pragma GCC unroll 8
            for (int column = 0; column < DftBlockColumns; column += DoublesLanes) {
                const int a = first + k;
                const int b = a + span;
                const ComplexDoubles x = loadComplex(rows.reAt(a, column), rows.imAt(a, column));
                const ComplexDoubles y = loadComplex(rows.reAt(b, column), rows.imAt(b, column));
                storeComplex(rows.reAt(a, column), rows.imAt(a, column), x + y);
                storeComplex(rows.reAt(b, column), rows.imAt(b, column), times(x - y, c, s));
            }
        }
    }
}

// Two radix-2 stages of the forward transform at once, spans 2 quarter and
// quarter, in groups of 4 quarter rows: each row read and written once for
// both.
void forwardStagePair(const BlockRows& rows, int length, int quarter, const double* cosines,
                      const double* sines) {
    // Twiddle k of the first stage's length 4 quarter, and of the second's.
    const int outerStep = length / (4 * quarter);
    const int innerStep = 2 * outerStep;
    for (int first = 0; first < length; first += 4 * quarter) {
        for (int k = 0; k < quarter; ++k) {
            const double c1 = cosines[k * outerStep];
            const double s1 = sines[k * outerStep];
            const double c2 = cosines[k * innerStep];
            const double s2 = sines[k * innerStep];
            const int r0 = first + k;
            const int r1 = r0 + quarter;
            const int r2 = r1 + quarter;
            const int r3 = r2 + quarter;
#pragma GCC unroll 8
            for (int column = 0; column < DftBlockColumns; column += DoublesLanes) {
                const ComplexDoubles x0 = loadComplex(rows.reAt(r0, column), rows.imAt(r0, column));
                const ComplexDoubles x1 = loadComplex(rows.reAt(r1, column), rows.imAt(r1, column));
                const ComplexDoubles x2 = loadComplex(rows.reAt(r2, column), rows.imAt(r2, column));
                const ComplexDoubles x3 = loadComplex(rows.reAt(r3, column), rows.imAt(r3, column));
                // The first stage pairs rows 0 and 2, 1 and 3; the twiddle of
                // k + quarter is that of k turned a quarter.
                const ComplexDoubles a0 = x0 + x2;
                const ComplexDoubles a1 = x1 + x3;
                const ComplexDoubles a2 = times(x0 - x2, c1, s1);
                const ComplexDoubles a3 = quarterTurn(times(x1 - x3, c1, s1), false);
                storeComplex(rows.reAt(r0, column), rows.imAt(r0, column), a0 + a1);
                storeComplex(rows.reAt(r1, column), rows.imAt(r1, column), times(a0 - a1, c2, s2));
                storeComplex(rows.reAt(r2, column), rows.imAt(r2, column), a2 + a3);
                storeComplex(rows.reAt(r3, column), rows.imAt(r3, column), times(a2 - a3, c2, s2));
            }
        }
    }
}

// One radix-2 stage of the inverse transform, the conjugate twiddles.
void inverseStage(const BlockRows& rows, int length, int span, const double* cosines,
                  const double* sines) {
    const int step = length / (2 * span);
    for (int first = 0; first < length; first += 2 * span) {
        for (int k = 0; k < span; ++k) {
            const double c = cosines[k * step];
            const double s = -sines[k * step];
#pragma GCC unroll 8
            for (int column = 0; column < DftBlockColumns; column += DoublesLanes) {
                const int a = first + k;
                const int b = a + span;
                const ComplexDoubles x = loadComplex(rows.reAt(a, column), rows.imAt(a, column));
                const ComplexDoubles y =
                    times(loadComplex(rows.reAt(b, column), rows.imAt(b, column)), c, s);
                storeComplex(rows.reAt(a, column), rows.imAt(a, column), x + y);
                storeComplex(rows.reAt(b, column), rows.imAt(b, column), x - y);
            }
        }
    }
}

// Two radix-2 stages of the inverse transform at once, spans quarter and 2
// quarter: the forward pair undone.
void inverseStagePair(const BlockRows& rows, int length, int quarter, const double* cosines,
                      const double* sines) {
    const int outerStep = length / (4 * quarter);
    const int innerStep = 2 * outerStep;
    for (int first = 0; first < length; first += 4 * quarter) {
        for (int k = 0; k < quarter; ++k) {
            const double c1 = cosines[k * outerStep];
            const double s1 = -sines[k * outerStep];
            const double c2 = cosines[k * innerStep];
            const double s2 = -sines[k * innerStep];
            const int r0 = first + k;
            const int r1 = r0 + quarter;
            const int r2 = r1 + quarter;
            const int r3 = r2 + quarter;
#pragma GCC unroll 8
            for (int column = 0; column < DftBlockColumns; column += DoublesLanes) {
                const ComplexDoubles x0 = loadComplex(rows.reAt(r0, column), rows.imAt(r0, column));
                const ComplexDoubles x1 =
                    times(loadComplex(rows.reAt(r1, column), rows.imAt(r1, column)), c2, s2);
                const ComplexDoubles x2 = loadComplex(rows.reAt(r2, column), rows.imAt(r2, column));
                const ComplexDoubles x3 =
                    times(loadComplex(rows.reAt(r3, column), rows.imAt(r3, column)), c2, s2);
                // The span quarter stage, then the span 2 quarter one, whose
                // twiddle of k + quarter is that of k turned a quarter back.
                const ComplexDoubles a0 = x0 + x1;
                const ComplexDoubles a1 = x0 - x1;
                const ComplexDoubles a2 = times(x2 + x3, c1, s1);
                const ComplexDoubles a3 = quarterTurn(times(x2 - x3, c1, s1), true);
                storeComplex(rows.reAt(r0, column), rows.imAt(r0, column), a0 + a2);
                storeComplex(rows.reAt(r2, column), rows.imAt(r2, column), a0 - a2);
                storeComplex(rows.reAt(r1, column), rows.imAt(r1, column), a1 + a3);
                storeComplex(rows.reAt(r3, column), rows.imAt(r3, column), a1 - a3);
            }
        }
    }
}

// The stages from the widest span down, in pairs, one alone first where
// their number is odd.
void forwardBlock(const BlockRows& rows, int length, const double* cosines, const double* sines) {
    int span = length / 2;
    int stages = 0;
    for (int size = length; size > 1; size /= 2) {
        ++stages;
    }
    if (stages % 2 == 1) {
        forwardStage(rows, length, span, cosines, sines);
        span /= 2;
    }
    for (; span >= 2; span /= 4) {
        forwardStagePair(rows, length, span / 2, cosines, sines);
    }
}

// The stages from the narrowest span up, undoing forwardBlock's in reverse.
void inverseBlock(const BlockRows& rows, int length, const double* cosines, const double* sines) {
    int stages = 0;
    for (int size = length; size > 1; size /= 2) {
        ++stages;
    }
    const int pairedSpans = stages % 2 == 1 ? length / 4 : length / 2;
    int span = 1;
    for (; span < pairedSpans; span *= 4) {
        inverseStagePair(rows, length, span, cosines, sines);
    }
    if (stages % 2 == 1) {
        inverseStage(rows, length, length / 2, cosines, sines);
    }
}

void forwardDft(const DftJob& job) {
    for (int column = 0; column < job.columns; column += DftBlockColumns) {
        forwardBlock({job.re + column, job.im + column, job.stride}, job.length, job.cosines,
                     job.sines);
    }
}

void inverseDft(const DftJob& job) {
    for (int column = 0; column < job.columns; column += DftBlockColumns) {
        inverseBlock({job.re + column, job.im + column, job.stride}, job.length, job.cosines,
                     job.sines);
    }
}
