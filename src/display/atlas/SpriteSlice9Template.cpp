/*
 * Turns one atlas piece into a nine-slice mesh. When the atlas becomes ready, the template stores
 * the quad, the borders' shares of the symbol's size and the texture coordinates of the four
 * column and row lines. Each render call then computes only the positions, since they depend on
 * the caller's scale, and pairs them with the stored coordinates. The texture pointer links the
 * two: it is set after the other derived fields, and render draws nothing while it is null.
 */
#include "display/atlas/SpriteSlice9Template.h"

#include <algorithm>
#include <cmath>

#include "display/render/Render2D.h"
#include "display/sprite/SpriteSlice9Instance.h"
#include "error/Error.h"

namespace kestrel {
namespace {

// Column (or row) positions X0..X3 of one axis into out.
void Axis(double sliceNear, double sliceFar, double q1, double q2, double p1, double p2,
          double scale, double size, double* out) {
    // Shares are in units of the unscaled size. With p1 = p2 = 0.25, scale 2 and size 100, middle
    // is 1.5 and total 2, so each border takes 12.5 local units, which the instance's scale brings
    // back to 25. At a scale below p1 + p2 the middle is 0 and the borders share the whole size.
    const double middle = std::max(0.0, scale - p1 - p2);
    const double total = middle + p1 + p2;
    double origin;
    // Keeps the local origin at the same relative place inside the band that holds it.
    if (sliceNear > 0)
        origin = q1 / (sliceNear - q1) * (p1 / total) * size;
    else if (sliceFar < 0)
        origin = -(total - p2 + sliceFar / (sliceFar - q2) * p2) / total * size;
    else
        origin = -(p1 + (total - p1 - p2) * sliceNear / (sliceNear - sliceFar)) / total * size;
    out[0] = origin;
    out[1] = origin + size * p1 / total;
    out[2] = origin + size * (1 - p2 / total);
    out[3] = origin + size;
}

}  // namespace

SpriteSlice9Template::SpriteSlice9Template(const SymbolRect& rect, const SymbolRect& bounds,
                                           const SymbolRect& guides, AtlasPtr source,
                                           std::string piece)
    : left(rect.left),
      top(rect.top),
      right(rect.right),
      bottom(rect.bottom),
      boundsLeft(bounds.left),
      boundsTop(bounds.top),
      boundsRight(bounds.right),
      boundsBottom(bounds.bottom),
      sliceLeft(guides.left),
      sliceTop(guides.top),
      sliceRight(guides.right),
      sliceBottom(guides.bottom),
      atlas(std::move(source)),
      pieceID(std::move(piece)) {
    // Tests and reports the members, since both arguments were moved from. A throw here skips the
    // destructor, which therefore has a non-null atlas to unlisten.
    if (!atlas)
        throw Error("nine-slice template \"" + pieceID + "\" has no atlas");
    atlas->listen(this);
}

SpriteSlice9Template::~SpriteSlice9Template() {
    atlas->unlisten(this);
}

void SpriteSlice9Template::onAtlasReady(Atlas& source) {
    const AtlasPiece* piece = source.getPiece(pieceID);
    if (!piece)
        return;
    const double w = right - left;
    const double h = bottom - top;
    const AtlasPlacement at = piece->placeIn(left, top, right, bottom);
    x1 = at.x1;
    y1 = at.y1;
    x2 = at.x2;
    y2 = at.y2;
    px1 = (sliceLeft - left) / w;
    px2 = (right - sliceRight) / w;
    py1 = (sliceTop - top) / h;
    py2 = (bottom - sliceBottom) / h;
    const double du = piece->u1 - piece->u0;
    const double dv = piece->v1 - piece->v0;
    s[0] = piece->u0;
    // Guides are mapped linearly from the quad to the piece: with u0 = 0.2, u1 = 0.6, x1 = 0, x2 =
    // 100 and sliceLeft = 25, s[1] is 0.3.
    s[1] = piece->u0 + du * (sliceLeft - x1) / (x2 - x1);
    s[2] = piece->u0 + du * (sliceRight - x1) / (x2 - x1);
    s[3] = piece->u1;
    t[0] = piece->v0;
    t[1] = piece->v0 + dv * (sliceTop - y1) / (y2 - y1);
    t[2] = piece->v0 + dv * (sliceBottom - y1) / (y2 - y1);
    t[3] = piece->v1;
    texture = piece->texture;
}

void SpriteSlice9Template::onAtlasUnready(Atlas&) {
    texture = nullptr;
}

void SpriteSlice9Template::render(Render2D& render, double scaleX, double scaleY) const {
    if (!texture || texture->texture_id() == 0 || scaleX == 0 || scaleY == 0)
        return;
    // Columns then rows; drawing allocates nothing.
    double positions[8];
    Axis(sliceLeft, sliceRight, x1, x2, px1, px2, scaleX, x2 - x1, positions);
    Axis(sliceTop, sliceBottom, y1, y2, py1, py2, scaleY, y2 - y1, positions + 4);
    // A zero width or height shows up here as an infinity or NaN; leaving before beginPolygon
    // means no polygon is started and left unfilled.
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(positions[i]) || !std::isfinite(positions[4 + i]) ||
            !std::isfinite(s[i]) || !std::isfinite(t[i]))
            return;
    render.setTexture(0, texture->texture_id());
    const int32_t b = render.beginPolygon(16, 18);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            render.addVertex(positions[i], positions[4 + j], s[i], t[j]);
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j) {
            // Vertices were added row by row, four to a row, so k + 1 is the next column and k + 4
            // the next row.
            const int32_t k = b + i + 4 * j;
            render.addTriangle(k, k + 1, k + 4);
            render.addTriangle(k + 1, k + 5, k + 4);
        }
}

DisplayObjectRef SpriteSlice9Template::createInstance() const {
    return DisplayObject::Make<SpriteSlice9Instance>(shared_from_this());
}

void SpriteSlice9Template::findAtlases(std::vector<AtlasPtr>& out) const {
    out.push_back(atlas);
}

}  // namespace kestrel
