/*
 * Defines the two shared sizes and finds one by its exact, case-sensitive id, null for any other
 * text.
 */
#include "match3/model/user/avatar/AvatarSize.h"

namespace match3 {

const AvatarSize AvatarSize::Small{"small", 32};
const AvatarSize AvatarSize::Normal{"normal", 128};

const AvatarSize* AvatarSize::Find(std::string_view id) {
    for (const AvatarSize* size : {&Small, &Normal})
        if (id == size->id)
            return size;
    return nullptr;
}

}  // namespace match3
