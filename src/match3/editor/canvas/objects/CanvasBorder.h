#pragma once
// The view of the border between two cells: the gravity arrow across it, turned with the view
// (which stands at the middle of its cell's left or top edge, turned a quarter for a top
// edge), unmirrored for gravity down or right and mirrored for up or left. A border without a
// record between two cells one above the other shows the automatic downward arrow. Only the
// level border's gravity is shown; a wave border only brings its plate, which the border
// shows through a plate view of its own on the plate layer, at the border's place and turn.

#include <cstdint>

#include "match3/editor/canvas/objects/CanvasObject.h"
#include "match3/editor/canvas/objects/CanvasPlate.h"

namespace match3 {

class CellBorder;
class Side;

class CanvasBorder final : public CanvasObject {
public:
    // The row and column are those of the cell right of a vertical border or below a
    // horizontal one.
    static kestrel::DisplayRef<CanvasBorder> Make(CanvasField& field, int32_t row, int32_t column,
                                                  bool vertical, CellBorder* border,
                                                  CellBorder* waveBorder);
    static size_t CachedCount();

    const CanvasLayer& layer() const override;
    void reload(CellBorder* border, CellBorder* waveBorder);
    void deinitialize() override;
    void dispose() override;
    // Left for a vertical border, Top for a horizontal one.
    const Side& side() const;

    int32_t row = 0;
    int32_t column = 0;
    bool vertical = false;
    kestrel::DisplayObjectRef arrow;
    // The view of the plate the border shows (the wave's, opaque, else the shown level's, half
    // transparent under a selected wave), or none; owned by the border, on the plate layer.
    kestrel::DisplayRef<CanvasPlate> plate;

private:
    friend class CanvasObject::Pool<CanvasBorder>;
    CanvasBorder() = default;
    static Pool<CanvasBorder>& Cache();
    void dropPlate();
};

}  // namespace match3
