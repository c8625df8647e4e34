#pragma once

#include <cstdint>

namespace niteiru {

// Normally distributed numbers that a seed decides: the same sequence on
// every machine and with every standard library, which
// std::normal_distribution does not promise. The bits come from splitmix64,
// the numbers from them by the Box-Muller transform. Only std::log, std::cos
// and std::sin may round differently in a C library other than glibc, by a
// unit in the last place: a level drawn from a number moves only where the
// number, scaled, lies that close to a half.
class GaussianNoise {
public:
    explicit GaussianNoise(std::uint64_t seed) : m_state(seed) {}

    // The next 64 bits of splitmix64's sequence for the seed.
    [[nodiscard]] std::uint64_t nextBits();

    // The next number of mean 0 and standard deviation 1. Numbers come in
    // pairs from two draws of bits: with u = (the first draw's top 53 bits
    // + 1) / 2^53, in (0, 1], and v = the second draw's top 53 bits / 2^53,
    // in [0, 1), sqrt(-2 ln u) cos(2 pi v) first, then sqrt(-2 ln u) sin(2 pi v).
    [[nodiscard]] double next();

private:
    std::uint64_t m_state;
    double m_spare = 0.0;
    bool m_hasSpare = false;
};

} // namespace niteiru
