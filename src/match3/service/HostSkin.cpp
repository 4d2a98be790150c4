/*
 * Maps an optional skin name to one of two fixed objects, with Default as fallback.
 */
#include "match3/service/HostSkin.h"

namespace match3 {

const HostSkin HostSkin::Default{"default"};
const HostSkin HostSkin::Valdrune{"valdrune"};

const HostSkin& HostSkin::Find(const std::optional<std::string>& name) {
    return name && *name == Valdrune.id ? Valdrune : Default;
}

}  // namespace match3
