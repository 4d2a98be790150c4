#pragma once
// The marker of the portals that start or end at one side of a cell: "SourcePortalEditor",
// "TargetPortalEditor" or, for both, "BiPortalEditor", tinted red when any of them is a belt
// portal; and, while links are shown, a band from this side to the target of each portal
// starting here, narrowing from 8 to 4 units and shading from cyan to orange. Placed like a
// generator marker.
//
// A plain display object that the canvas field places in its portals layer and keeps per cell
// side; each Make takes one from the class's free list, dispose puts it back.
//
// removeAll hands every portal listed here to the field's structure primitives, which take it
// out of the views at both its ends and out of the level.

#include <array>
#include <cstdint>
#include <vector>

#include "display/tree/DisplayObject.h"

namespace match3 {

class CanvasField;
class Portal;
class Side;

class CanvasPortal final : public kestrel::DisplayObject {
public:
    struct Point {
        double x, y;
    };

    static kestrel::DisplayRef<CanvasPortal> Make(CanvasField& field, int32_t row, int32_t column,
                                                  const Side& side);
    // The corners p0 to p3 of the link band to a target at (x, y) in the view's frame, drawn as
    // the triangles (p0, p1, p2) and (p2, p3, p1); p0 and p1 at the source.
    static std::array<Point, 4> LinkQuad(double x, double y);
    static size_t CachedCount();

    // Each changes one set (a portal is listed once) and rebuilds the picture.
    void addSource(Portal& portal);
    void addTarget(Portal& portal);
    void removeSource(Portal& portal);
    void removeTarget(Portal& portal);
    bool isLinkedWithTargetAt(int32_t targetRow, int32_t targetColumn,
                              const Side& targetSide) const;
    void setShowLinks(bool shown) { showLinks = shown; }
    // Every source portal, then every target portal, removed through the field's structure
    // primitives; a canvas without them raises an error.
    void removeAll();
    // Empties both sets, leaves the layer and goes back on the free list.
    void dispose() override;
    void doOwnRender(kestrel::Render2D& render) override;

    int32_t row = 0;
    int32_t column = 0;
    const Side* side = nullptr;
    CanvasField* canvas = nullptr;
    std::vector<Portal*> sources;
    std::vector<Portal*> targets;
    bool showLinks = false;
    kestrel::DisplayObjectRef picture;

private:
    CanvasPortal() = default;

    void rebuildPicture();
};

}  // namespace match3
