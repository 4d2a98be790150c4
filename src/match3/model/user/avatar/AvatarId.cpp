/*
 * Cuts an avatar id at its first colon without copying: "vk:42:x" gives the scheme "vk" and the
 * reference "42:x".
 */
#include "match3/model/user/avatar/AvatarId.h"

namespace match3 {

AvatarId AvatarId::Split(std::string_view id) {
    const size_t colon = id.find(':');
    if (colon == std::string_view::npos)
        return {std::string_view(), id};
    return {id.substr(0, colon), id.substr(colon + 1)};
}

bool AvatarId::IsWellFormed(std::string_view id) {
    const size_t colon = id.find(':');
    // ":p3" fails, while "fb:" passes with an empty reference.
    return colon != std::string_view::npos && colon > 0;
}

}  // namespace match3
