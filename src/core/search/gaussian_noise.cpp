#include "search/gaussian_noise.h"

#include <cmath>
#include <numbers>

namespace niteiru {

std::uint64_t GaussianNoise::nextBits() {
    m_state += 0x9e3779b97f4a7c15U;
    std::uint64_t bits = m_state;
    bits = (bits ^ (bits >> 30U)) * 0xbf58476d1ce4e5b9U;
    bits = (bits ^ (bits >> 27U)) * 0x94d049bb133111ebU;
    return bits ^ (bits >> 31U);
}

double GaussianNoise::next() {
    if (m_hasSpare) {
        m_hasSpare = false;
        return m_spare;
    }
    // The top 53 bits as a fraction: the radius's in (0, 1], so that its
    // logarithm is finite, the angle's in [0, 1).
    constexpr double Unit = 0x1.0p-53;
    const double radiusFraction = static_cast<double>((nextBits() >> 11U) + 1) * Unit;
    const double angleFraction = static_cast<double>(nextBits() >> 11U) * Unit;
    const double radius = std::sqrt(-2.0 * std::log(radiusFraction));
    const double angle = 2.0 * std::numbers::pi * angleFraction;
    m_spare = radius * std::sin(angle);
    m_hasSpare = true;
    return radius * std::cos(angle);
}

} // namespace niteiru
