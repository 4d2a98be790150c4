/*
 * Draws an atlas piece as a single quad. The constructor registers the template with the atlas,
 * whose ready call fills the quad, texture coordinates and texture that render reads, and whose
 * unready call clears the texture alone. Instances, slices and panels are made from
 * shared_from_this, so the template must itself be owned by a shared_ptr.
 */
#include "display/atlas/SpriteTemplate.h"

#include "display/render/Render2D.h"
#include "display/sprite/SpriteInstance.h"
#include "display/sprite/SpritePanel.h"
#include "display/sprite/SpriteSlice.h"
#include "error/Error.h"

namespace kestrel {

SpriteTemplate::SpriteTemplate(const SymbolRect& rect, const SymbolRect& bounds, AtlasPtr source,
                               std::string piece)
    : left(rect.left),
      top(rect.top),
      right(rect.right),
      bottom(rect.bottom),
      boundsLeft(bounds.left),
      boundsTop(bounds.top),
      boundsRight(bounds.right),
      boundsBottom(bounds.bottom),
      atlas(std::move(source)),
      pieceID(std::move(piece)) {
    if (!atlas)
        throw Error("sprite template \"" + pieceID + "\" has no atlas");
    // Comes last because the atlas may call onAtlasReady from inside listen, which reads the
    // rectangle and pieceID.
    atlas->listen(this);
}

SpriteTemplate::~SpriteTemplate() {
    atlas->unlisten(this);
}

void SpriteTemplate::onAtlasReady(Atlas& source) {
    const AtlasPiece* piece = source.getPiece(pieceID);
    // An unknown piece leaves the derived fields as they were.
    if (!piece)
        return;
    u1 = piece->u0;
    v1 = piece->v0;
    u2 = piece->u1;
    v2 = piece->v1;
    const AtlasPlacement at = piece->placeIn(left, top, right, bottom);
    x1 = at.x1;
    y1 = at.y1;
    x2 = at.x2;
    y2 = at.y2;
    texture = piece->texture;
}

void SpriteTemplate::onAtlasUnready(Atlas&) {
    texture = nullptr;
}

void SpriteTemplate::render(Render2D& render) const {
    // The id is asked for at each draw, so a texture that gains one later appears without another
    // ready call.
    if (!texture || texture->texture_id() == 0)
        return;
    render.setTexture(0, texture->texture_id());
    render.drawQuad(x1, y1, x2, y2, u1, v1, u2, v2);
}

DisplayObjectRef SpriteTemplate::createInstance() const {
    return SpriteInstance::Make(shared_from_this());
}

DisplayRef<SpriteSlice> SpriteTemplate::createSlice() const {
    return DisplayObject::Make<SpriteSlice>(shared_from_this());
}

DisplayRef<SpritePanel> SpriteTemplate::createPanel() const {
    return DisplayObject::Make<SpritePanel>(shared_from_this());
}

void SpriteTemplate::findAtlases(std::vector<AtlasPtr>& out) const {
    out.push_back(atlas);
}

}  // namespace kestrel
