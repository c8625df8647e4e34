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
// same value comes first. The values are compared as they are, in the
// measure's order: most offsets are turned away by one comparison with the
// worst of those kept.
template <typename Value, bool HigherIsBetter>
std::vector<RankedOffset> bestOf(const std::vector<Value>& values, int width, std::size_t count) {
    const auto isBetter = [](Value a, Value b) { return HigherIsBetter ? a > b : a < b; };
    const auto before = [&](std::size_t a, std::size_t b) {
        if (values[a] != values[b]) {
            return isBetter(values[a], values[b]);
        }
        return a < b;
    };
    count = std::min(count, values.size());
    if (count == 0) {
        return {};
    }
    // The best so far, the worst of them on top. Offsets come in the order of
    // their indices, so one of the worst kept value comes after those kept
    // and is never before them: only a better value takes a place.
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(before)> kept(before);
    std::size_t index = 0;
    for (; index < count; ++index) {
        kept.push(index);
    }
    Value worstKept = values[kept.top()];
    for (; index < values.size(); ++index) {
        if (isBetter(values[index], worstKept)) {
            kept.pop();
            kept.push(index);
            worstKept = values[kept.top()];
        }
    }
    std::vector<std::size_t> order;
    order.reserve(count);
    for (; !kept.empty(); kept.pop()) {
        order.push_back(kept.top());
    }
    std::reverse(order.begin(), order.end());

    // How many offsets have each value the list shows, and how many are better.
    std::vector<Value> shown;
    for (const std::size_t at : order) {
        if (shown.empty() || shown.back() != values[at]) {
            shown.push_back(values[at]);
        }
    }
    std::vector<int> sharing(shown.size(), 0);
    const Value worstShown = shown.back();
    for (const Value value : values) {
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
    for (const std::size_t at : order) {
        if (shown[group] != values[at]) {
            better += sharing[group];
            ++group;
        }
        const auto w = static_cast<std::size_t>(width);
        ranked.push_back({{static_cast<int>(at % w), static_cast<int>(at / w)},
                          static_cast<double>(values[at]),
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
        return bestOf<double, /*HigherIsBetter=*/true>(surface.correlations().values(),
                                                       surface.width(), wanted);
    }
    return bestOf<std::uint64_t, /*HigherIsBetter=*/false>(surface.sums().values(), surface.width(),
                                                           wanted);
}

} // namespace niteiru
