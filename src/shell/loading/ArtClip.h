#pragma once
// A picture of the loading screens, drawn on the CPU: they are shown where the scene cannot
// draw (before the first GPU context, while a lost one is restored), as painted objects of
// the stage's native layer. A clip is a tree of parts made from a resource bundle's compound
// and sprite items: each part has its placement in its parent (the bundle's matrix, which the
// shell changes to move, scale or hide a named part) and, for a sprite, the rectangle it
// covers and the piece of the atlas image it shows. Other item kinds are left out of the
// picture (the loading pictures need none). A clip paints itself into premultiplied BGRA
// pixels, sampling the atlas image bilinearly within each piece, blended "over".

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "math/Matrix2D.h"

namespace kestrel {

// Premultiplied BGRA, width × height.
struct ArtImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// Pixels painted into: premultiplied BGRA, width × height, clear when made.
struct ArtCanvas {
    ArtCanvas(int32_t w, int32_t h);
    int32_t width;
    int32_t height;
    std::vector<uint8_t> pixels;
};

class ArtClip {
public:
    struct Sprite {
        // The rectangle it covers in the part's own space.
        double left = 0, top = 0, right = 0, bottom = 0;
        // The piece's pixel box in the atlas image.
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    std::string name;
    Matrix2D matrix;
    bool visible = true;
    // The tint: alpha in bits 24 to 31, red 16 to 23, green 8 to 15, blue 0 to 7.
    uint32_t color = 0xFFFFFFFF;
    std::optional<Sprite> sprite;
    std::vector<ArtClip> children;

    // The first part of that name in the tree below, depth first; null when there is none.
    ArtClip* find(std::string_view partName);
    const ArtClip* find(std::string_view partName) const;

    // Whether a visible sprite of the tree covers the point, with the clip placed by `place`.
    bool contains(double x, double y, const Matrix2D& place) const;

    // Paints the visible parts placed by `place` (this clip's own matrix applied first).
    void paint(ArtCanvas& canvas, const ArtImage& atlas, const Matrix2D& place) const;

private:
    void paintTinted(ArtCanvas& canvas, const ArtImage& atlas, const Matrix2D& place,
                     const double tint[4]) const;
};

}  // namespace kestrel
