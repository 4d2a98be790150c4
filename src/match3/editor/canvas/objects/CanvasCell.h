#pragma once
// The view of one cell: the level's cell merged with the selected wave's cell there. It draws
// the cell's background, fall-away and fall-through arrows and colour-weight bands itself and
// makes one piece view per kind of content, each a canvas object in its own layer at the cell's
// position, owned by the cell view.
//
// A piece comes from the wave cell when that has one (for covers and tiles the wave's whole
// set replaces the level's); otherwise, with a wave selected and the level hidden, there is
// none; otherwise it is the level cell's. A level piece under a selected wave is painted at
// 0.8 colour and alpha, every other at 1.
//

#include <array>
#include <cstdint>

#include "match3/editor/canvas/objects/CanvasCover.h"
#include "match3/editor/canvas/objects/CanvasObject.h"
#include "match3/editor/canvas/objects/CanvasTag.h"
#include "match3/level/Color.h"

namespace kestrel {
class Matrix2D;
}

namespace match3 {

class CanvasChip;
class CanvasModifyView;
class CanvasMutator;
class CanvasSubchip;
class CanvasTile;
class Cell;
class ChipTemplate;
class CoverTemplateSet;
class SubchipTemplate;
class TileTemplateSet;

class CanvasCell final : public CanvasObject {
public:
    static kestrel::DisplayRef<CanvasCell> Make(CanvasField& field, int32_t row, int32_t column,
                                                Cell* cell, Cell* waveCell);
    // The y edges of the colour-weight bands, one band per colour in Color::ALL's order from
    // the top, each as tall as its share of the central 45-pixel square (a zero weight gives
    // no height). False, leaving the edges as they were, when the weights sum to 0 (the
    // square is then drawn plain white).
    static bool WeightBandEdges(const std::array<int32_t, Color::Count>& weights,
                                std::array<double, Color::Count + 1>& edges);
    // Objects waiting on the class's free list.
    static size_t CachedCount();

    const CanvasLayer& layer() const override;
    // Rebuilds the piece views from the two cells (either may be null).
    void reload(Cell* levelCell, Cell* wave);
    void dispose() override;
    void doOwnRender(kestrel::Render2D& render) override;

    // The merge steps; each sets mergedWave.
    SubchipTemplate* mergeSubchips();
    ChipTemplate* mergeChips();
    const CoverTemplateSet* mergeCovers();
    const TileTemplateSet* mergeTiles();
    // The colour of a piece view just merged.
    void paintMerge(kestrel::DisplayObject& view) const;

    int32_t row = 0;
    int32_t column = 0;
    Cell* cell = nullptr;
    Cell* waveCell = nullptr;
    bool mergedWave = false;
    // The piece views, each null when absent; owned by the cell view.
    kestrel::DisplayRef<CanvasCover> cover;
    kestrel::DisplayRef<CanvasSubchip> subchip;
    kestrel::DisplayRef<CanvasChip> chip;
    kestrel::DisplayRef<CanvasTile> tile;
    kestrel::DisplayRef<CanvasMutator> mutator;
    kestrel::DisplayRef<CanvasModifyView> modifyView;
    // The marker of the level cell's tagging of the selected tag, or null.
    kestrel::DisplayRef<CanvasTag> tag;

private:
    friend class CanvasObject::Pool<CanvasCell>;
    CanvasCell() = default;

    static Pool<CanvasCell>& Cache();
    static kestrel::Matrix2D& Scratch();

    bool levelHiddenUnderWave() const;
    void disposePieces();
    // Places a piece view just made at the cell view's position.
    void place(kestrel::DisplayObject& piece);
    // Makes the marker of the level cell's tagging of the selected tag, if any.
    void makeTagView();
    void drawStamp(kestrel::Render2D& render, kestrel::DisplayObject* stamp,
                   const kestrel::Matrix2D& matrix) const;
    void drawColorWeights(kestrel::Render2D& render) const;
};

}  // namespace match3
