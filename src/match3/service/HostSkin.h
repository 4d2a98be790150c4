#pragma once
// The visual skin of this run: the default skin or the valdrune skin, fixed objects compared by
// identity.

#include <optional>
#include <string>

namespace match3 {

struct HostSkin {
    static const HostSkin Default;
    static const HostSkin Valdrune;

    // Valdrune for "valdrune" exactly, Default for every other text and for none.
    static const HostSkin& Find(const std::optional<std::string>& name);

    std::string id;
};

}  // namespace match3
