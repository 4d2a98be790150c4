#pragma once
// The wave marker of a cell that the selected wave holds: an instance of the modified-view
// template whose children say what the wave changes there ("chip": a chip, "cover": a cover,
// "tile": a tile or a subchip; "cell" is always hidden). A child the template lacks is
// skipped.

#include "match3/editor/canvas/objects/CanvasObject.h"

namespace match3 {

class Cell;

class CanvasModifyView final : public CanvasObject {
public:
    struct Marks {
        bool chip, cover, tile;
    };
    static kestrel::DisplayRef<CanvasModifyView> Make(CanvasField& field, Cell& waveCell);
    static Marks MarksOf(const Cell& waveCell);
    static size_t CachedCount();

    const CanvasLayer& layer() const override;
    void deinitialize() override;
    void dispose() override;

    Cell* waveCell = nullptr;
    kestrel::DisplayObjectRef view;

private:
    friend class CanvasObject::Pool<CanvasModifyView>;
    CanvasModifyView() = default;
    static Pool<CanvasModifyView>& Cache();
};

}  // namespace match3
