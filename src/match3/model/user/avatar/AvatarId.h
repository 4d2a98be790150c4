#pragma once
// An avatar id: a scheme, a colon and a reference ("gemvale:p3", "fb:1234",
// "vk:42:https://..."). The scheme is the text before the first colon; the reference is all
// after it and may hold colons itself. A text without a colon has the empty scheme and is
// all reference.

#include <string_view>

namespace match3 {

struct AvatarId {
    std::string_view scheme;
    std::string_view reference;

    // Views into the text, which must outlive the result.
    static AvatarId Split(std::string_view id);
    // The first colon exists and is not the first character.
    static bool IsWellFormed(std::string_view id);
};

}  // namespace match3
