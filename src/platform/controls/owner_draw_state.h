#pragma once

namespace niteiru {

// The states a list row can be in at the moment it is drawn.
enum TOwnerDrawStateFlag : unsigned {
    odSelected = 0x1,
    odFocused = 0x2,
};

// The set of those states that hold for one row.
class TOwnerDrawState {
public:
    constexpr TOwnerDrawState() = default;
    constexpr TOwnerDrawState(TOwnerDrawStateFlag flag) : m_flags(flag) {}

    constexpr TOwnerDrawState& operator<<(TOwnerDrawStateFlag flag) {
        m_flags |= flag;
        return *this;
    }

private:
    unsigned m_flags = 0;
};

} // namespace niteiru
