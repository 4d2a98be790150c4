#pragma once
// The observer's slot table as data: slot number, operation name and bracket role, in slot
// order. Used by the bracket checker and by tools that read recorded transcripts.

#include <array>
#include <cstdint>
#include <string_view>

#include "match3/engine/observer/ListenerSlots.h"

namespace match3 {

struct ListenerSlot {
    enum class Role { Plain, Opens, Closes };

    int32_t slot;
    std::string_view name;
    Role role;
    // The slot that closes (for Opens) or is closed (for Closes); 0 for Plain.
    int32_t partner;

    static constexpr int32_t Count = 236;
    static const std::array<ListenerSlot, Count> All;
    // The slot with that number (1 .. Count), or nullptr.
    static const ListenerSlot* BySlot(int32_t slot);
    // The slot of that operation name, or nullptr.
    static const ListenerSlot* ByName(std::string_view name);
};

}  // namespace match3
