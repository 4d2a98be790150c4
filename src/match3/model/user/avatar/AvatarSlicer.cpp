/*
 * Turns a picture into a round avatar bitmap. slice takes the plan from fitOf, applies its
 * halvings one after another through halve, draws the result scaled and centred on white, and last
 * copies the red channel of the cached mask into the alpha.
 */
#include "match3/model/user/avatar/AvatarSlicer.h"

#include <algorithm>

#include "error/KestrelError.h"
#include "image/BitmapDrawing.h"

namespace match3 {

namespace {

constexpr uint32_t OpaqueWhite = 0xFFFFFFFF;

kestrel::Bitmap makeMask(int32_t side) {
    kestrel::Bitmap mask = kestrel::makeFilledBitmap(side, side, 0xFF000000);
    // Distances from each pixel's top-left corner to the centre, in half pixels: an opaque
    // disc of radius side / 2 − 1 with a rim half a pixel wide.
    const int64_t s = side;
    const int64_t inner = (s - 2) * (s - 2);
    const int64_t outer = (s - 1) * (s - 1);
    for (int64_t y = 0; y < s; ++y) {
        // Doubled distances keep this in whole numbers. For side 4, inner is 4 and outer 9: pixel
        // (1, 1) has u = v = 2, so d = 8 and red = 1 / 5 × 255 = 51, while (2, 2) has d = 0 and
        // gets 255.
        const int64_t v = s - 2 * y;
        for (int64_t x = 0; x < s; ++x) {
            const int64_t u = s - 2 * x;
            const int64_t d = u * u + v * v;
            uint8_t red = 0;
            if (d <= inner) {
                red = 255;
            } else if (d <= outer) {
                red = static_cast<uint8_t>(static_cast<double>(outer - d) /
                                           static_cast<double>(outer - inner) * 255.0);
            }
            mask.pixels[static_cast<size_t>((y * s + x) * 4 + 2)] = red;
        }
    }
    return mask;
}

}  // namespace

AvatarSlicer::Fit AvatarSlicer::fitOf(int32_t width, int32_t height, int32_t side) {
    Fit fit;
    fit.width = width;
    fit.height = height;
    // For 1000 × 600 and side 256, one halving gives 500 × 300, since 600 ≥ 512 but 300 is not;
    // the scale is then 256 / 500 = 0.512, x is 0 and y is (256 − 153.6) / 2 = 51.2.
    while (std::min(fit.width, fit.height) >= 2 * side) {
        fit.width /= 2;
        fit.height /= 2;
        ++fit.halvings;
    }
    fit.scale =
        std::min(static_cast<double>(side) / fit.width, static_cast<double>(side) / fit.height);
    fit.x = (side - fit.width * fit.scale) * 0.5;
    fit.y = (side - fit.height * fit.scale) * 0.5;
    return fit;
}

kestrel::Bitmap AvatarSlicer::halve(const kestrel::Bitmap& picture) {
    kestrel::Bitmap next =
        kestrel::makeFilledBitmap(picture.width / 2, picture.height / 2, OpaqueWhite);
    kestrel::drawBitmap(next, picture, kestrel::Matrix2D::Scale(0.5, 0.5));
    return next;
}

kestrel::Bitmap AvatarSlicer::slice(const kestrel::Bitmap& source, int32_t requiredSize) {
    // Checked first because fitOf divides by both dimensions.
    if (source.width <= 0 || source.height <= 0) {
        throw kestrel::KestrelError("invalid_avatar_picture",
                                    "An avatar picture of $(width) x $(height) has no pixels")
            .withParam("width", kestrel::Value(static_cast<double>(source.width)))
            .withParam("height", kestrel::Value(static_cast<double>(source.height)));
    }
    const int32_t side = 2 * requiredSize;
    const Fit fit = fitOf(source.width, source.height, side);

    // Halving: each step from the one before, the earlier step dropped once the next exists.
    kestrel::Bitmap halved;
    const kestrel::Bitmap* current = &source;
    for (int32_t i = 0; i < fit.halvings; ++i) {
        kestrel::Bitmap next = halve(*current);
        // Assigned only after halve has returned, as current may point at halved itself.
        halved = std::move(next);
        current = &halved;
    }

    kestrel::Bitmap target = kestrel::makeFilledBitmap(side, side, OpaqueWhite);
    kestrel::drawBitmap(target, *current,
                        kestrel::Matrix2D(fit.scale, 0, fit.x, 0, fit.scale, fit.y));
    kestrel::replaceChannel(target, kestrel::BitmapChannel::Alpha, mask(side),
                            kestrel::BitmapChannel::Red);
    return target;
}

const kestrel::Bitmap& AvatarSlicer::mask(int32_t side) {
    // std::map keeps its entries in place, so a returned mask stays valid while masks of other
    // sides are added.
    auto found = masks_.find(side);
    if (found == masks_.end()) {
        found = masks_.emplace(side, makeMask(side)).first;
    }
    return found->second;
}

}  // namespace match3
