#pragma once
// The view of a grid vertex: the diagonal gravity through it, as the symbol of its mask
// drawn in cyan when the flows were worked out automatically (no record, or the automatic
// record) and do not conflict, in white when chosen, blocked or conflicting.
//
// A record read from a file may hold any number: one beyond the sixteen masks and the
// automatic value shows the invalid symbol, in white, and reads nothing past the table.

#include <cstdint>

#include "match3/editor/canvas/objects/CanvasObject.h"

namespace match3 {

class CellCorner;

class CanvasCorner final : public CanvasObject {
public:
    // The vertex is the top-left corner of cell (row, column).
    static kestrel::DisplayRef<CanvasCorner> Make(CanvasField& field, int32_t row, int32_t column,
                                                  CellCorner* corner);
    static size_t CachedCount();

    const CanvasLayer& layer() const override;
    void reload(CellCorner* record);
    void dispose() override;
    void doOwnRender(kestrel::Render2D& render) override;

    int32_t row = 0;
    int32_t column = 0;
    CellCorner* corner = nullptr;
    // The mask shown (0 for a blocked corner), the stamp drawn (shared, not owned) or null.
    int32_t mask = 0;
    kestrel::DisplayObject* symbol = nullptr;
    bool autoresolve = false;
    bool conflicting = false;

private:
    friend class CanvasObject::Pool<CanvasCorner>;
    CanvasCorner() = default;
    static Pool<CanvasCorner>& Cache();
};

}  // namespace match3
