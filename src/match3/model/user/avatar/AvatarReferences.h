#pragma once
// The forms of references and addresses the providers accept before anything is read or
// fetched. References come from other players' profiles and saves, so each one that becomes
// part of a path or an address is held to a narrow form: a built-in picture name is one path
// step of word characters, a Facebook user id is digits, a user-content reference is word
// steps with an optional suffix, and a link is an https address whose host is no literal
// loopback, private or link-local address.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ImageDecoder.h"

namespace match3 {

struct AvatarReferences {
    // The most bytes a network picture may have, and the largest side it may decode to.
    static constexpr size_t MaxPictureBytes = size_t{8} << 20;
    static constexpr int32_t MaxPictureSide = 4096;
    static kestrel::platform::ImageLimits PictureLimits();

    // [A-Za-z0-9_]+
    static bool IsBuiltinName(std::string_view reference);
    // 1 to 32 ASCII digits.
    static bool IsFacebookUserId(std::string_view reference);
    // Steps of [A-Za-z0-9_]+ between single slashes, the last optionally followed by one dot
    // and a suffix of the same characters.
    static bool IsUsercontentReference(std::string_view reference);
    // An https address with a host that is neither empty, nor "localhost", nor a literal IPv4
    // or IPv6 address of a loopback, private, link-local, shared or unspecified range; numeric
    // hosts other than a dotted quad of decimal bytes are refused too (resolvers read them as
    // addresses), and so is user information before the host.
    static bool IsLinkAddressAllowed(std::string_view address);
};

}  // namespace match3
