#include "search/best_offsets.h"

#include "errors.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <queue>
#include <string>

namespace niteiru {

namespace {

// Ranks the values of one surface, given row by row: an index stands for the
// offset (index mod width, index div width), so that a lower index of the
// same value comes first.
template <typename Value>
std::vector<RankedOffset> bestOf(const std::vector<Value>& values, int width,
                                 const SearchSurface& surface, std::size_t count) {
    // The measure's order asked once: every offset is compared at least once.
    const bool higherIsBetter = surface.isBetter(1.0, 0.0);
    const auto isBetter = [higherIsBetter](double a, double b) {
        return higherIsBetter ? a > b : a < b;
    };
    const auto before = [&](std::size_t a, std::size_t b) {
        const auto valueA = static_cast<double>(values[a]);
        const auto valueB = static_cast<double>(values[b]);
        if (valueA != valueB) {
            return isBetter(valueA, valueB);
        }
        return a < b;
    };
    count = std::min(count, values.size());
    if (count == 0) {
        return {};
    }
    // The best so far, the worst of them on top: most offsets are turned away
    // by one comparison with it.
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(before)> kept(before);
    for (std::size_t index = 0; index < values.size(); ++index) {
        if (kept.size() < count) {
            kept.push(index);
        } else if (before(index, kept.top())) {
            kept.pop();
            kept.push(index);
        }
    }
    std::vector<std::size_t> order;
    order.reserve(count);
    for (; !kept.empty(); kept.pop()) {
        order.push_back(kept.top());
    }
    std::reverse(order.begin(), order.end());

    // How many offsets have each value the list shows, and how many are better.
    std::vector<double> shown;
    for (const std::size_t index : order) {
        const auto value = static_cast<double>(values[index]);
        if (shown.empty() || shown.back() != value) {
            shown.push_back(value);
        }
    }
    std::vector<int> sharing(shown.size(), 0);
    const double worstShown = shown.back();
    for (const Value raw : values) {
        const auto value = static_cast<double>(raw);
        if (isBetter(worstShown, value)) {
            continue;
        }
        const auto at = std::find(shown.begin(), shown.end(), value);
        if (at != shown.end()) {
            ++sharing[static_cast<std::size_t>(at - shown.begin())];
        }
    }

    std::vector<RankedOffset> ranked;
    ranked.reserve(count);
    std::size_t group = 0;
    int better = 0;
    for (const std::size_t index : order) {
        const auto value = static_cast<double>(values[index]);
        if (shown[group] != value) {
            better += sharing[group];
            ++group;
        }
        const auto w = static_cast<std::size_t>(width);
        ranked.push_back({{static_cast<int>(index % w), static_cast<int>(index / w)},
                          value,
                          better + 1,
                          sharing[group]});
    }
    return ranked;
}

} // namespace

std::vector<RankedOffset> bestOffsets(const SearchSurface& surface, int count) {
    if (count < 0) {
        throw EInvalidGraphicOperation("Cannot list " + std::to_string(count) + " offsets");
    }
    const auto wanted = static_cast<std::size_t>(count);
    if (surface.measure() == SearchMeasure::zncc) {
        return bestOf(surface.correlations().values(), surface.width(), surface, wanted);
    }
    return bestOf(surface.sums().values(), surface.width(), surface, wanted);
}

} // namespace niteiru
