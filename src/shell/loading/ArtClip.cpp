/*
 * Draws and hit-tests a tree of parts on the CPU. Painting walks down from the root, combining
 * placement and tint on the way, and each sprite is drawn by mapping canvas pixels back into its
 * rectangle and sampling its piece of the atlas. Hit-testing combines the placements in the same
 * way, so a point is judged against the layout that is painted. Samples, tints and canvas are all
 * premultiplied, and the blending depends on that.
 */
#include "shell/loading/ArtClip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace kestrel {

namespace {

// The premultiplied sample of the atlas at (u, v) in image pixels, clamped to the piece.
void SampleAtlas(const ArtImage& atlas, const ArtClip::Sprite& s, double u, double v,
                 double out[4]) {
    // Pixel centres lie at half coordinates, hence the 0.5. For a piece from x0 = 10 to x1 = 14, u
    // = 12.25 gives fx = 11.75, a blend of 25% of column 11 and 75% of column 12. At u = 14 it is
    // clamped to 13, so the neighbouring piece in the atlas never bleeds in. The piece must not be
    // empty, or the clamp bounds would cross; PaintArtSprite checks that.
    const double fx = std::clamp(u - 0.5, static_cast<double>(s.x0), s.x1 - 1.0);
    const double fy = std::clamp(v - 0.5, static_cast<double>(s.y0), s.y1 - 1.0);
    const int32_t ix = static_cast<int32_t>(std::floor(fx));
    const int32_t iy = static_cast<int32_t>(std::floor(fy));
    const int32_t jx = std::min(ix + 1, s.x1 - 1), jy = std::min(iy + 1, s.y1 - 1);
    const double wx = fx - ix, wy = fy - iy;
    const auto at = [&](int32_t x, int32_t y, int channel) {
        return static_cast<double>(
            atlas.pixels[(static_cast<size_t>(y) * atlas.width + x) * 4 + channel]);
    };
    for (int ch = 0; ch < 4; ++ch)
        out[ch] = (at(ix, iy, ch) * (1 - wx) + at(jx, iy, ch) * wx) * (1 - wy) +
                  (at(ix, jy, ch) * (1 - wx) + at(jx, jy, ch) * wx) * wy;
}

void PaintArtSprite(ArtCanvas& canvas, const ArtImage& atlas, const ArtClip::Sprite& s,
                    const Matrix2D& place, const double tint[4]) {
    // A part scaled to nothing, or a piece outside the image, paints nothing.
    if (s.x1 <= s.x0 || s.y1 <= s.y0 || s.x0 < 0 || s.y0 < 0 || s.x1 > atlas.width ||
        s.y1 > atlas.height || s.right <= s.left || s.bottom <= s.top ||
        place.a * place.d - place.b * place.c == 0)
        return;
    Matrix2D toLocal;
    place.invert(toLocal);
    // The covered box on the canvas.
    constexpr double Inf = std::numeric_limits<double>::infinity();
    double minX = Inf, minY = Inf, maxX = -Inf, maxY = -Inf;
    // Under rotation or mirroring any corner can be the outermost, so all four are mapped.
    for (const auto& [x, y] : {std::pair{s.left, s.top}, std::pair{s.right, s.top},
                               std::pair{s.left, s.bottom}, std::pair{s.right, s.bottom}}) {
        Point2D p;
        place.transformPoint(x, y, p);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Corners that come out as NaN leave the starting infinities in place, and the test then fails
    // as it does for an empty box.
    if (!(minX < maxX && minY < maxY))
        return;
    // Rounded outwards and cut to the canvas: a box from -3.2 to 4.5 on a canvas 100 wide visits
    // columns 0 to 4. A box wholly beside the canvas gives an empty range.
    const int32_t bx0 = static_cast<int32_t>(std::max(0.0, std::floor(minX)));
    const int32_t by0 = static_cast<int32_t>(std::max(0.0, std::floor(minY)));
    const int32_t bx1 = static_cast<int32_t>(std::min<double>(canvas.width, std::ceil(maxX)));
    const int32_t by1 = static_cast<int32_t>(std::min<double>(canvas.height, std::ceil(maxY)));
    // Atlas pixels per local unit: a piece 20 pixels wide on a rectangle 10 units wide gives 2.
    const double su = (s.x1 - s.x0) / (s.right - s.left);
    const double sv = (s.y1 - s.y0) / (s.bottom - s.top);
    for (int32_t y = by0; y < by1; ++y)
        for (int32_t x = bx0; x < bx1; ++x) {
            Point2D local;
            toLocal.transformPoint(x + 0.5, y + 0.5, local);
            // The box is larger than a rotated sprite, so each pixel centre is tested again. The
            // right and bottom edges are excluded, so sprites that share an edge do not both paint
            // a centre lying on it.
            if (local.x < s.left || local.x >= s.right || local.y < s.top || local.y >= s.bottom)
                continue;
            double px[4];
            SampleAtlas(atlas, s, s.x0 + (local.x - s.left) * su, s.y0 + (local.y - s.top) * sv,
                        px);
            for (int ch = 0; ch < 4; ++ch)
                px[ch] *= tint[ch];
            const double alpha = px[3] / 255;
            if (alpha <= 0)
                continue;
            uint8_t* out = &canvas.pixels[(static_cast<size_t>(y) * canvas.width + x) * 4];
            // Source over destination, alpha channel included. With a tinted alpha of 51 the
            // factor is 0.2, so a colour of 40 over 200 gives 40 + 200 * 0.8 = 200, and an opaque
            // canvas stays at 51 + 204 = 255.
            for (int ch = 0; ch < 4; ++ch)
                out[ch] = static_cast<uint8_t>(
                    std::clamp(std::lround(px[ch] + out[ch] * (1 - alpha)), 0L, 255L));
        }
}

}  // namespace

// The buffer is sized from the clamped members, so they must be declared before it. A negative
// size gives an empty canvas; any other starts fully transparent.
ArtCanvas::ArtCanvas(int32_t w, int32_t h)
    : width(std::max(0, w)),
      height(std::max(0, h)),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0) {}

ArtClip* ArtClip::find(std::string_view partName) {
    return const_cast<ArtClip*>(static_cast<const ArtClip*>(this)->find(partName));
}

// Searches depth first and does not test the clip itself: a match deep inside the first child wins
// over a direct second child of the same name.
const ArtClip* ArtClip::find(std::string_view partName) const {
    for (const ArtClip& child : children) {
        if (child.name == partName)
            return &child;
        if (const ArtClip* found = child.find(partName))
            return found;
    }
    return nullptr;
}

// Tests rectangles, not pixels: transparent areas and parts with a zero alpha tint still count,
// while an invisible part hides its whole subtree.
bool ArtClip::contains(double x, double y, const Matrix2D& place) const {
    if (!visible)
        return false;
    Matrix2D own;
    place.append(matrix, own);
    // A part scaled to nothing covers nothing.
    if (sprite && own.a * own.d - own.b * own.c != 0) {
        Point2D local{x, y};
        own.invertTransformPoint(x, y, local);
        if (local.x >= sprite->left && local.x < sprite->right && local.y >= sprite->top &&
            local.y < sprite->bottom)
            return true;
    }
    for (const ArtClip& child : children)
        if (child.contains(x, y, own))
            return true;
    return false;
}

void ArtClip::paint(ArtCanvas& canvas, const ArtImage& atlas, const Matrix2D& place) const {
    const double tint[4] = {1, 1, 1, 1};
    paintTinted(canvas, atlas, place, tint);
}

void ArtClip::paintTinted(ArtCanvas& canvas, const ArtImage& atlas, const Matrix2D& place,
                          const double parentTint[4]) const {
    if (!visible)
        return;
    Matrix2D own;
    // The part's matrix maps first, then the placement of its parent.
    place.append(matrix, own);
    // BGRA order, as the pixels; a premultiplied tint scales the colour by the alpha too.
    const double alpha = ((color >> 24) & 255) / 255.0;
    // The parent's tint already carries its alpha, so opacity multiplies down the tree: half
    // inside half gives a quarter. With an untinted parent, colour 0xFF0000FF gives {1, 0, 0, 1},
    // which keeps blue alone.
    const double tint[4] = {parentTint[0] * (color & 255) / 255.0 * alpha,
                            parentTint[1] * ((color >> 8) & 255) / 255.0 * alpha,
                            parentTint[2] * ((color >> 16) & 255) / 255.0 * alpha,
                            parentTint[3] * alpha};
    // The part's own sprite goes first, so its children cover it and later children cover earlier
    // ones.
    if (sprite)
        PaintArtSprite(canvas, atlas, *sprite, own, tint);
    for (const ArtClip& child : children)
        child.paintTinted(canvas, atlas, own, tint);
}

}  // namespace kestrel
