#pragma once
// A nine-slice symbol: a sprite whose borders, given by four guides in the symbol's local
// coordinates, keep their size on screen while its middle stretches. The instance passes its
// own scale; the template draws in the instance's local coordinates, borders narrowed by that
// scale, as one polygon of 16 vertices and 18 triangles. A symbol or piece of zero size, or a
// scale of 0, would divide by zero: such a sprite draws nothing.

#include <memory>
#include <string>

#include "display/atlas/DisplayTemplate.h"
#include "display/atlas/IAtlasListener.h"

namespace kestrel {

class Render2D;

class SpriteSlice9Template final : public DisplayTemplate,
                                   public IAtlasListener,
                                   public std::enable_shared_from_this<SpriteSlice9Template> {
public:
    // Listens to the atlas from now on; raises for a null atlas.
    SpriteSlice9Template(const SymbolRect& rect, const SymbolRect& bounds, const SymbolRect& guides,
                         AtlasPtr atlas, std::string pieceID);
    ~SpriteSlice9Template() override;
    SpriteSlice9Template(const SpriteSlice9Template&) = delete;
    SpriteSlice9Template& operator=(const SpriteSlice9Template&) = delete;

    void render(Render2D& render, double scaleX, double scaleY) const;
    // A SpriteSlice9Instance.
    DisplayObjectRef createInstance() const override;
    void findAtlases(std::vector<AtlasPtr>& out) const override;

    void onAtlasReady(Atlas& atlas) override;
    void onAtlasUnready(Atlas& atlas) override;

    // Read from the bundle.
    const double left, top, right, bottom;
    const double boundsLeft, boundsTop, boundsRight, boundsBottom;
    const double sliceLeft, sliceTop, sliceRight, sliceBottom;
    const AtlasPtr atlas;
    const std::string pieceID;
    // Derived when the atlas is ready: the quad, the borders' shares of the symbol's size,
    // the columns' and rows' texture coordinates, and the texture.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double px1 = 0, px2 = 0, py1 = 0, py2 = 0;
    double s[4] = {0, 0, 0, 0};
    double t[4] = {0, 0, 0, 0};
    TextureProviderPtr texture;
};

using SpriteSlice9TemplatePtr = std::shared_ptr<const SpriteSlice9Template>;

}  // namespace kestrel
