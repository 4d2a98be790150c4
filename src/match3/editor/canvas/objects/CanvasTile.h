#pragma once
// The view of a cell's tiles at the board-to-canvas scale: one inner view per tile of the
// set, the head of the set (the lowest tile layer) drawn on top. Golden, grass, ice, jam and
// gum tiles show a symbol, roads draw themselves (TileRoadObject), belts show a straight or a
// corner belt turned from the side they come from to the side they go to. Any other kind
// (the jam receiver) shows nothing.

#include <string>
#include <vector>

#include "match3/editor/canvas/objects/CanvasObject.h"

namespace match3 {

class TileTemplateSet;
class TileType;

class CanvasTile final : public CanvasObject {
public:
    // How a belt from one side to another (right 0, down 1, left 2, up 3) is drawn.
    struct Belt {
        std::string symbol;
        double rotation;
        // Scale x -1, applied before the rotation.
        bool mirrored;
    };
    static kestrel::DisplayRef<CanvasTile> Make(CanvasField& field, const TileTemplateSet& tiles);
    // The symbol of a kind shown by one; empty for roads, belts and kinds without a view.
    static std::string SymbolName(const TileType& type);
    static Belt BeltOf(int32_t fromSide, int32_t toSide);
    static size_t CachedCount();

    const CanvasLayer& layer() const override;
    void deinitialize() override;
    void dispose() override;

    const TileTemplateSet* tiles = nullptr;
    std::vector<kestrel::DisplayObjectRef> views;

private:
    friend class CanvasObject::Pool<CanvasTile>;
    CanvasTile() = default;
    static Pool<CanvasTile>& Cache();

    kestrel::DisplayObjectRef makeView(const TileType& type);
};

}  // namespace match3
