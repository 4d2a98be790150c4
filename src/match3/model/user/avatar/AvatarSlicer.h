#pragma once
// Cuts avatar pictures into an anti-aliased circle on white, at twice a size's nominal pixels
// on a side: large pictures are halved until their smaller side is under twice the target
// side, then fitted whole and centred, and the result takes its alpha from a circular mask.
// The masks are made once per side and kept.

#include <cstdint>
#include <map>

#include "render/Bitmap.h"

namespace match3 {

class AvatarSlicer {
public:
    // How a width × height picture lands in a side × side target: the number of halvings and
    // the picture's size after them, then the scale and the top-left offset of the final draw.
    struct Fit {
        int32_t halvings = 0;
        int32_t width = 0;
        int32_t height = 0;
        double scale = 0;
        double x = 0;
        double y = 0;
    };
    static Fit fitOf(int32_t width, int32_t height, int32_t side);

    // One halving step: a picture of half the width and height (fractions cut), opaque white
    // under the source drawn at scale ½.
    static kestrel::Bitmap halve(const kestrel::Bitmap& picture);

    // A new picture of side 2 × requiredSize; the source is not changed. Raises
    // "invalid_avatar_picture" for a source without pixels (width or height 0).
    kestrel::Bitmap slice(const kestrel::Bitmap& source, int32_t requiredSize);

    // The opaque black mask of the side whose red channel is the circle's coverage.
    const kestrel::Bitmap& mask(int32_t side);

private:
    std::map<int32_t, kestrel::Bitmap> masks_;
};

}  // namespace match3
