#pragma once

#include <cstddef>
#include <vector>

namespace niteiru {

// Memory for the work of one search: each thread that has searched keeps its
// own for the next search, so that a search does not ask the system for
// fresh pages, which it would have to clear and map, more slowly here than
// the sums themselves are worked out. Nothing it holds outlives one search;
// what it hands out is undefined until written, and valid until the next
// Workspace of the same type is made on the same thread.
template <typename Value> class Workspace {
public:
    explicit Workspace(std::size_t values) {
        std::vector<Value>& kept = buffer();
        if (kept.size() < values) {
            kept.clear();
            kept.shrink_to_fit();
            kept.resize(values);
        }
    }

    [[nodiscard]] Value* take(std::size_t values) {
        Value* taken = buffer().data() + m_taken;
        m_taken += values;
        return taken;
    }

private:
    static std::vector<Value>& buffer() {
        thread_local std::vector<Value> values;
        return values;
    }

    std::size_t m_taken = 0;
};

} // namespace niteiru
