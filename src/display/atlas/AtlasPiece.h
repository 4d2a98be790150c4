#pragma once
// One named piece of an atlas: its corners in the image's texture coordinates, the part of the
// symbol's rectangle it covers (as fractions of that rectangle: margins trimmed from the image
// lie outside it), and the atlas's texture while the atlas holds one.

#include "display/texture/TextureProvider.h"

namespace kestrel {

struct AtlasPiece {
    double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    double sliceLeft = 0, sliceTop = 0, sliceRight = 1, sliceBottom = 1;
    TextureProviderPtr texture;
};

}  // namespace kestrel
