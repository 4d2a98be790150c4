#pragma once
// The view of the border between two cells: the gravity arrow across it, turned with the view
// (which stands at the middle of its cell's left or top edge, turned a quarter for a top
// edge), unmirrored for gravity down or right and mirrored for up or left. A border without a
// record between two cells one above the other shows the automatic downward arrow. Only the
// level border's gravity is shown; a wave border only brings its plate.
//
// The plate views are not built yet: a border whose chosen plate is not shown warns once
// that plates are not shown.

#include <cstdint>

#include "match3/editor/canvas/objects/CanvasObject.h"

namespace match3 {

class CellBorder;
class PlateTemplate;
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
    // The plate the border shows, and whether it is drawn half transparent (a level plate
    // under a selected wave); read by the plate view to come.
    PlateTemplate* plate = nullptr;
    bool plateTransparent = false;

private:
    friend class CanvasObject::Pool<CanvasBorder>;
    CanvasBorder() = default;
    static Pool<CanvasBorder>& Cache();
};

}  // namespace match3
