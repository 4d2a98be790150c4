#pragma once
// One named piece of an atlas: its corners in the image's texture coordinates, the part of the
// symbol's rectangle it covers (as fractions of that rectangle: margins trimmed from the image
// lie outside it), and the atlas's texture while the atlas holds one.

#include "display/texture/TextureProvider.h"

namespace kestrel {

// The corners a piece covers inside a symbol's rectangle.
struct AtlasPlacement {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct AtlasPiece {
    double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    double sliceLeft = 0, sliceTop = 0, sliceRight = 1, sliceBottom = 1;
    TextureProviderPtr texture;

    // The slice fractions applied to the rectangle from (left, top) to (right, bottom).
    AtlasPlacement placeIn(double left, double top, double right, double bottom) const {
        const double w = right - left;
        const double h = bottom - top;
        return {sliceLeft * w + left, sliceTop * h + top, sliceRight * w + left,
                sliceBottom * h + top};
    }
};

}  // namespace kestrel
