/*
 * Shows one cell by merging the level's record with the selected wave's. reload disposes the old
 * piece views, stores both cells, runs one merge step per kind of content and makes a view for
 * each result, while doOwnRender draws the background, arrows and weight bands straight from the
 * level cell. The merge steps share the mergedWave flag with paintMerge, so each result has to be
 * painted before the next merge. The cell pointers are borrowed and have to be refreshed through
 * reload when the records change.
 */
#include "match3/editor/canvas/objects/CanvasCell.h"

#include <cmath>
#include <numbers>
#include <string>

#include "display/render/Render2D.h"
#include "log/Logger.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasChip.h"
#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/editor/canvas/objects/CanvasModifyView.h"
#include "match3/editor/canvas/objects/CanvasMutator.h"
#include "match3/editor/canvas/objects/CanvasSubchip.h"
#include "match3/editor/canvas/objects/CanvasTag.h"
#include "match3/editor/canvas/objects/CanvasTile.h"
#include "match3/level/Cell.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/Side.h"
#include "math/Matrix2D.h"

namespace match3 {

// Canvas pixels per cell, and the scale at which symbols authored for the game's 114-pixel
// cells are drawn.
static constexpr double CanvasCellSize = 50.0;
static constexpr double CanvasChipsScale = 50.0 / 114.0;
// Half the side of the central square the colour-weight bands fill (0.9 of the cell).
static constexpr double CanvasWeightHalf = 22.5;

// Never destroyed: the idle views would otherwise give their transforms back to a pool that
// may already be gone at exit.
CanvasObject::Pool<CanvasCell>& CanvasCell::Cache() {
    static Pool<CanvasCell>* pool = new Pool<CanvasCell>();
    return *pool;
}

size_t CanvasCell::CachedCount() {
    return Cache().size();
}

// One matrix serves all cell views and is set anew for each stamp, so nothing may rely on its
// value from an earlier draw.
kestrel::Matrix2D& CanvasCell::Scratch() {
    static kestrel::Matrix2D matrix;
    return matrix;
}

const CanvasLayer& CanvasCell::layer() const {
    return CanvasLayer::Cell;
}

// The view stands at the cell's centre: row 2, column 3 gives (175, 125). The position has to be
// set before reload, because place copies it to each piece.
kestrel::DisplayRef<CanvasCell> CanvasCell::Make(CanvasField& field, int32_t row, int32_t column,
                                                 Cell* cell, Cell* waveCell) {
    kestrel::DisplayRef<CanvasCell> view = Cache().take();
    view->row = row;
    view->column = column;
    view->initializeObject(field);
    view->transform().setPosition((column + 0.5) * CanvasCellSize, (row + 0.5) * CanvasCellSize);
    view->reload(cell, waveCell);
    return view;
}

// The pieces are canvas objects of their own, so they are disposed one by one before this view is
// pooled. Clearing the two cell pointers keeps an idle view from holding on to records it doesn't
// own.
void CanvasCell::dispose() {
    requireInitialized();
    deinitialize();
    disposePieces();
    cell = nullptr;
    waveCell = nullptr;
    Cache().give(*this);
}

bool CanvasCell::levelHiddenUnderWave() const {
    return canvas->currentWave && !canvas->showLevel;
}

// Resets mergedWave first, so the flag describes this merge alone and not the one before it.
SubchipTemplate* CanvasCell::mergeSubchips() {
    mergedWave = false;
    if (waveCell && waveCell->subchip()) {
        mergedWave = true;
        return waveCell->subchip();
    }
    if (levelHiddenUnderWave())
        return nullptr;
    return cell ? cell->subchip() : nullptr;
}

ChipTemplate* CanvasCell::mergeChips() {
    mergedWave = false;
    if (waveCell && waveCell->chip()) {
        mergedWave = true;
        return waveCell->chip();
    }
    if (levelHiddenUnderWave())
        return nullptr;
    return cell ? cell->chip() : nullptr;
}

// An empty set counts as absent and gives null, so reload makes no cover view for it. The pointer
// returned leads into the cell's own record.
const CoverTemplateSet* CanvasCell::mergeCovers() {
    mergedWave = false;
    if (waveCell && waveCell->covers.hasAny()) {
        mergedWave = true;
        return &waveCell->covers;
    }
    if (levelHiddenUnderWave() || !cell)
        return nullptr;
    return cell->covers.hasAny() ? &cell->covers : nullptr;
}

const TileTemplateSet* CanvasCell::mergeTiles() {
    mergedWave = false;
    if (waveCell && waveCell->tiles.hasAny()) {
        mergedWave = true;
        return &waveCell->tiles;
    }
    if (levelHiddenUnderWave() || !cell)
        return nullptr;
    return cell->tiles.hasAny() ? &cell->tiles : nullptr;
}

void CanvasCell::paintMerge(kestrel::DisplayObject& view) const {
    // mergedWave is also false when no wave is selected, which is why currentWave is tested too:
    // level pieces dim only beneath a wave.
    const double value = canvas->currentWave && !mergedWave ? 0.8 : 1.0;
    view.setRed(value);
    view.setGreen(value);
    view.setBlue(value);
    view.setAlpha(value);
}

// The reference is dropped after the dispose, so calling this again on the same field does
// nothing.
template <class View>
static void CanvasCellDispose(kestrel::DisplayRef<View>& view) {
    if (view)
        view->dispose();
    view.reset();
}

// A new kind of piece has to be listed here as well as in reload, or its old view would linger
// once the cell no longer has that content.
void CanvasCell::disposePieces() {
    CanvasCellDispose(cover);
    CanvasCellDispose(tag);
    CanvasCellDispose(subchip);
    CanvasCellDispose(chip);
    CanvasCellDispose(tile);
    CanvasCellDispose(modifyView);
    CanvasCellDispose(mutator);
}

void CanvasCell::place(kestrel::DisplayObject& piece) {
    piece.transform().setPosition(transform().x(), transform().y());
}

void CanvasCell::reload(Cell* levelCell, Cell* wave) {
    disposePieces();
    // Both cells are stored before anything is made, because the merge steps and makeTagView read
    // them from the fields.
    cell = levelCell;
    waveCell = wave;
    if (waveCell) {
        modifyView = CanvasModifyView::Make(*canvas, *waveCell);
        place(*modifyView);
    }
    if (SubchipTemplate* merged = mergeSubchips()) {
        subchip = CanvasSubchip::Make(*canvas, *merged);
        place(*subchip);
        paintMerge(*subchip);
    }
    if (ChipTemplate* merged = mergeChips()) {
        chip = CanvasChip::Make(*canvas, *merged);
        place(*chip);
        paintMerge(*chip);
    }
    if (const CoverTemplateSet* merged = mergeCovers()) {
        cover = CanvasCover::Make(*canvas, *merged);
        place(*cover);
        paintMerge(*cover);
    }
    if (const TileTemplateSet* merged = mergeTiles()) {
        tile = CanvasTile::Make(*canvas, *merged);
        place(*tile);
        paintMerge(*tile);
    }
    makeTagView();
    // Only a wave cell's mutator is looked at, so it goes through no merge step and no paintMerge.
    if (waveCell && waveCell->mutator) {
        mutator = CanvasMutator::Make(*canvas, *waveCell->mutator);
        place(*mutator);
    }
}

// Taggings come from the level cell only and are not painted.
void CanvasCell::makeTagView() {
    CellTag* selected = canvas->getSelectedTag();
    // showLevel is not asked here, so the marker stays even when a selected wave hides the level's
    // other content.
    CellTagging* tagging = cell && selected ? cell->getTag(*selected) : nullptr;
    if (!tagging)
        return;
    tag = CanvasTag::Make(*canvas, tagging);
    tag->transform().setPosition(transform().x(), transform().y());
}

// Draws a symbol from the canvas resources without making it a child, so one symbol can serve many
// cells. A null stamp is skipped.
void CanvasCell::drawStamp(kestrel::Render2D& render, kestrel::DisplayObject* stamp,
                           const kestrel::Matrix2D& matrix) const {
    if (!stamp)
        return;
    render.pushMatrix(matrix);
    stamp->render(render);
    render.popMatrix();
}

void CanvasCell::doOwnRender(kestrel::Render2D& render) {
    // Without a level cell nothing is drawn here, even if a wave cell supplies pieces at this
    // place.
    if (!cell || !canvas)
        return;
    const CanvasResources& resources = canvas->resources;
    kestrel::Matrix2D& matrix = Scratch();
    const CellType* type = cell->type;
    if (type == &CellType::Normal || type == &CellType::FallAway) {
        // Neighbouring cells alternate like a chessboard: row 2, column 3 sums to 5 and is light.
        // The sum is taken in 64 bits so it can't overflow, and masking the low bit also works for
        // negative positions, where a remainder could be -1.
        const bool odd = ((static_cast<int64_t>(row) + column) & 1) != 0;
        matrix.makeIdentity();
        drawStamp(render, (odd ? resources.cellLight : resources.cellDark).get(), matrix);
    }
    if (type == &CellType::FallAway) {
        matrix = kestrel::Matrix2D::Scale(CanvasChipsScale, CanvasChipsScale);
        drawStamp(render, resources.cellFallAway.get(), matrix);
    } else if (type == &CellType::Fallthrough) {
        const Side& side = cell->direction ? *cell->direction : Side::Bottom;
        // The symbol needs no turn for a downward direction: offsets (row 1, column 0) give pi/2 -
        // pi/2 = 0. A direction to the right (row 0, column 1) gives -pi/2, which turns down into
        // right. A cell without a direction is treated as Bottom.
        const double angle = std::atan2(side.offsetRow, side.offsetColumn) - std::numbers::pi / 2;
        const double cosine = std::cos(angle), sine = std::sin(angle);
        matrix = kestrel::Matrix2D(cosine, -sine, 0, sine, cosine, 0);
        drawStamp(render, resources.cellFallThrough.get(), matrix);
    }
    // The bands vanish when a wave hides the level, whereas the background and arrows above are
    // drawn regardless.
    if (cell->colorWeight() && (!canvas->currentWave || canvas->showLevel))
        drawColorWeights(render);
}

// Turns running shares of the sum into positions from -22.5 to 22.5. Weights 1 and 3 followed by
// zeros sum to 4, so the edges are -22.5, -11.25 and 22.5, and each later edge stays at 22.5. The
// sum is kept in 64 bits so that large weights don't overflow it.
bool CanvasCell::WeightBandEdges(const std::array<int32_t, Color::Count>& weights,
                                 std::array<double, Color::Count + 1>& edges) {
    int64_t sum = 0;
    for (int32_t weight : weights)
        sum += weight;
    if (sum <= 0)
        return false;
    double start = 0;
    edges[0] = -CanvasWeightHalf;
    for (size_t i = 0; i < weights.size(); ++i) {
        const double end = static_cast<double>(weights[i]) / static_cast<double>(sum) + start;
        edges[i + 1] = (-0.5 + end) * 2 * CanvasWeightHalf;
        start = end;
    }
    return true;
}

void CanvasCell::drawColorWeights(kestrel::Render2D& render) const {
    // This buffer is shared between calls and is read only after WeightBandEdges has returned
    // true, since a false result leaves old edges in it.
    static std::array<double, Color::Count + 1> edges;
    render.pushColor(1, 1, 1, 0.4, 1);
    render.setTexture(0, render.empty_texture());
    const double h = CanvasWeightHalf;
    if (WeightBandEdges(cell->colorWeight()->weights, edges)) {
        for (size_t i = 0; i < Color::Count; ++i) {
            // Unpacks a 0xRRGGBB value into fractions: 0xFF8000 becomes 1.0, about 0.502 and 0.
            // Each push needs its own pop before the outer colour is popped at the end.
            const uint32_t rgb = Color::ALL[i]->rgbValue;
            render.pushColor(((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                             (rgb & 255) / 255.0, 1, 1);
            render.drawQuad(-h, edges[i], h, edges[i + 1], 0, 0, 0, 0);
            render.popColor();
        }
    } else {
        render.drawQuad(-h, -h, h, h, 0, 0, 0, 0);
    }
    render.popColor();
}

}  // namespace match3
