#pragma once
// A named padlock timer id, compared by identity: only the unlock, "padlock_unlock".

#include <string_view>

namespace match3 {

class PadlockEventID {
public:
    static const PadlockEventID Unlock;

    explicit constexpr PadlockEventID(std::string_view id) : id(id) {}
    PadlockEventID(const PadlockEventID&) = delete;
    PadlockEventID& operator=(const PadlockEventID&) = delete;

    std::string_view id;
};

inline constexpr PadlockEventID PadlockEventID::Unlock{"padlock_unlock"};

}  // namespace match3
