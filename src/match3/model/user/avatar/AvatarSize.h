#pragma once
// The two sizes avatars are shown at. The instances are shared and compared by identity;
// pictures are cut and stored at twice the nominal size on a side.

#include <cstdint>
#include <string_view>

namespace match3 {

class AvatarSize {
public:
    static const AvatarSize Small;   // "small", 32
    static const AvatarSize Normal;  // "normal", 128

    // The instance whose id is the text, or null.
    static const AvatarSize* Find(std::string_view id);

    AvatarSize(const AvatarSize&) = delete;
    AvatarSize& operator=(const AvatarSize&) = delete;

    const char* const id;
    // The nominal size: the default radius of an avatar view in design units.
    const int32_t pixels;
    // The side, in pixels, of the stored picture (and of a Facebook picture asked for).
    int32_t side() const { return pixels * 2; }

private:
    constexpr AvatarSize(const char* sizeId, int32_t nominal) : id(sizeId), pixels(nominal) {}
};

}  // namespace match3
