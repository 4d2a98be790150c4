/*
 * Turns the loaded part of the board into a flat sprite list and draws that list in batches.
 * rebuild() first lets addCells() emit the cell sprites and mark a grid, then reads four
 * neighbouring grid entries per corner point to choose borders, and adds pipes last; the list
 * order is the drawing order, so later sprites cover earlier ones. render() replays the list and,
 * under clipping, finishes with the window frame, which asks isCell() about the board instead of
 * reading the grid. initialize() has to come before all of this, since the other steps go through
 * field_.
 */
#include "match3/game/field/background/FieldLayoutRender.h"

#include "display/render/Render2D.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/level/Cell.h"
#include "match3/level/CellType.h"
#include "match3/level/Level.h"
#include "match3/level/Side.h"
#include "render/RenderDevice.h"

namespace match3 {

// The query captures this object's address, so the object must not be copied or moved while the
// query is in use.
FieldLayoutRender::FieldLayoutRender(GameFieldView& view)
    : view_(view), isCellQuery_([this](int32_t r, int32_t c) { return isCell(r, c); }) {}

void FieldLayoutRender::initialize() {
    field_ = &view_.field();
}

// The frame test comes first, so the engine field is asked only about loaded positions.
bool FieldLayoutRender::isCell(int32_t row, int32_t column) const {
    if (cells_ == nullptr || !field_->window.loadedFrame().contains(row, column))
        return false;
    const EngineCell* cell = cells_->getAnyCell(row, column);
    return cell != nullptr && cell->type != &CellType::Blocked;
}

void FieldLayoutRender::rebuild(const Field* cells, const Level* level) {
    sprites_.clear();
    // Kept beyond the rebuild, because isCell() reads it whenever the window frame is computed;
    // the engine field has to stay alive until then.
    cells_ = cells;
    scale_ = field_->constants.CellSize / BaseCellSize;
    const FieldFrame& frame = field_->window.loadedFrame();
    if (!frame.isEmpty()) {
        addCells(frame);
        // Starting one row and column before the frame covers the corner points on its outer edge:
        // a 3 by 3 frame has 4 by 4 of them. The ring in the grid keeps the reads at c + 1 and r +
        // 1 inside the array.
        for (int32_t r = frame.minRow - 1; r <= frame.maxRow; ++r) {
            const uint8_t* top = &grid_[gridIndex(r, frame.minColumn - 1)];
            const uint8_t* bottom = top + gridColumns_;
            for (int32_t c = frame.minColumn - 1; c <= frame.maxColumn; ++c, ++top, ++bottom) {
                // A lone cell at (0, 0) gives mask 8 at point (-1, -1), 4 at (-1, 0), 2 at (0, -1)
                // and 1 at (0, 0), which are its four outer corners.
                const int32_t mask = top[0] | top[1] << 1 | bottom[0] << 2 | bottom[1] << 3;
                if (mask != 0)
                    addBorders(r, c, mask);
            }
        }
        if (level != nullptr)
            addPipes(*level);
    }
    // Done for an empty frame too, so a cached picture of the former layout is not kept.
    view_.invalidateBackgroundPrerender();
}

void FieldLayoutRender::addCells(const FieldFrame& frame) {
    // The grid holds the frame with a ring of positions outside it, which are never cells.
    gridRow_ = frame.minRow - 1;
    gridColumn_ = frame.minColumn - 1;
    gridColumns_ = frame.columns() + 2;
    // Everything starts as "no cell". Without an engine field it stays that way and no borders
    // follow, though a level can still add pipes.
    grid_.assign(static_cast<size_t>(frame.rows() + 2) * static_cast<size_t>(gridColumns_), 0);
    if (cells_ == nullptr)
        return;
    const double cs = field_->constants.CellSize;
    const GameFieldResources& res = field_->resources;
    for (int32_t r = frame.minRow; r <= frame.maxRow; ++r) {
        uint8_t* line = &grid_[gridIndex(r, frame.minColumn)];
        for (int32_t c = frame.minColumn; c <= frame.maxColumn; ++c, ++line) {
            const EngineCell* cell = cells_->getAnyCell(r, c);
            if (cell == nullptr || cell->type == &CellType::Blocked)
                continue;
            *line = 1;
            // A cell's sprite is anchored at (column, row) times the cell size, its centre. The
            // parity is compared with 0 because the remainder of a negative odd sum is -1, not 1.
            addSprite(c * cs, r * cs, 1, 1, (r + c) % 2 != 0 ? res.cellLight : res.cellDark);
        }
    }
}

// The position must not lie before the grid's origin, or the unsigned conversion wraps. For a
// frame starting at (3, 2) with 4 columns the grid is 6 wide, and (3, 2) maps to 1 * 6 + 1 = 7.
size_t FieldLayoutRender::gridIndex(int32_t row, int32_t column) const {
    return static_cast<size_t>(row - gridRow_) * static_cast<size_t>(gridColumns_) +
           static_cast<size_t>(column - gridColumn_);
}

void FieldLayoutRender::addBorders(int32_t row, int32_t column, int32_t mask) {
    const auto& borders = field_->resources.cellBorder;
    const double cs = field_->constants.CellSize;
    // Cells are centred on whole positions, so the point shared by four of them lies half a cell
    // further right and down.
    const double x = (column + 0.5) * cs, y = (row + 0.5) * cs;
    // Two diagonal cells: the inner corners of both three-cell masks, then their borders.
    const auto diagonal = [&](int32_t innerA, int32_t innerB, int32_t borderA, int32_t borderB) {
        addInnerCorner(row, column, innerA);
        addInnerCorner(row, column, innerB);
        addSprite(x, y, 1, 1, borders[borderA]);
        addSprite(x, y, 1, 1, borders[borderB]);
    };
    switch (mask) {
        // Mask 9 is top left plus bottom right (1 + 8). It is drawn as 11, which lacks the bottom
        // left, and 13, which lacks the top right, so both empty cells get their inner corner.
        case 9:
            diagonal(11, 13, 11, 13);
            break;
        case 6:
            diagonal(14, 7, 7, 14);
            break;
        case 7:
        case 11:
        case 13:
        case 14:
            // The corner goes in before the border, so the border covers it where they overlap.
            addInnerCorner(row, column, mask);
            addSprite(x, y, 1, 1, borders[mask]);
            break;
        default:
            addSprite(x, y, 1, 1, borders[mask]);
            break;
    }
}

// Expects a mask with exactly three bits. Mask 7 leaves 8, the bottom right cell: the piece is
// flipped vertically and takes its shade from the parity of (row + 1, column + 1).
void FieldLayoutRender::addInnerCorner(int32_t row, int32_t column, int32_t mask) {
    // The one cell of the corner point that the three-cell mask lacks; unmirrored, the piece
    // belongs to a missing top-right cell.
    const int32_t missing = 15 & ~mask;
    const bool left = missing == 1 || missing == 4;
    const bool bottom = missing == 4 || missing == 8;
    const int32_t missingRow = row + (bottom ? 1 : 0);
    const int32_t missingColumn = column + (left ? 0 : 1);
    const GameFieldResources& res = field_->resources;
    const bool light = (missingRow + missingColumn) % 2 != 0;
    const double cs = field_->constants.CellSize;
    addSprite((column + 0.5) * cs, (row + 0.5) * cs, left ? -1 : 1, bottom ? -1 : 1,
              light ? res.cellCornerLight : res.cellCornerDark);
}

void FieldLayoutRender::addPipes(const Level& level) {
    const FieldFrame& frame = field_->window.loadedFrame();
    const GameFieldResources& res = field_->resources;
    const double cs = field_->constants.CellSize;
    // Looser than isCell(): a blocked cell counts here, and the loaded frame is not consulted.
    const auto hasCell = [this](int32_t r, int32_t c) {
        return cells_ != nullptr && cells_->getAnyCell(r, c) != nullptr;
    };
    // Sides are compared by address, so this must be given one of the shared Side objects; a copy
    // would fall through to the bottom piece.
    const auto pipeEnd = [&res](const Side& side) -> const kestrel::SpriteTemplatePtr& {
        if (&side == &Side::Left)
            return res.pipeHorizontalLeft;
        if (&side == &Side::Right)
            return res.pipeHorizontalRight;
        if (&side == &Side::Top)
            return res.pipeVerticalTop;
        return res.pipeVerticalBottom;
    };
    for (int32_t r = frame.minRow; r <= frame.maxRow; ++r) {
        for (int32_t c = frame.minColumn; c <= frame.maxColumn; ++c) {
            const Cell* cell = level.field.cells.findCell(r, c);
            if (cell == nullptr || cell->type != &CellType::Fallthrough)
                continue;
            // A cell without a direction falls downward.
            const Side& s = cell->direction != nullptr ? *cell->direction : Side::Bottom;
            const kestrel::SpriteTemplatePtr& base =
                s.offsetColumn != 0 ? res.pipeHorizontalBase : res.pipeVerticalBase;
            const bool before = hasCell(r - s.offsetRow, c - s.offsetColumn);
            const bool after = hasCell(r + s.offsetRow, c + s.offsetColumn);
            // Each pipe is two halves, a quarter cell either side of the centre. With a cell size
            // of 100 and a fall of one row, cell (4, 2) gets them at y 375 and 425. A half that
            // meets an engine cell uses an end piece, otherwise the plain base.
            addSprite((c - 0.25 * s.offsetColumn) * cs, (r - 0.25 * s.offsetRow) * cs, 1, 1,
                      before ? pipeEnd(Side::Opposite(s)) : base);
            addSprite((c + 0.25 * s.offsetColumn) * cs, (r + 0.25 * s.offsetRow) * cs, 1, 1,
                      after ? pipeEnd(s) : base);
        }
    }
}

// The returned list belongs to windowFrame_ and is overwritten by the next call.
const std::vector<WindowFrame::Quad>& FieldLayoutRender::windowFrameQuads() {
    WindowFrame::Pieces pieces;
    const auto& borders = field_->resources.cellBorder;
    for (size_t mask = 0; mask < pieces.size(); ++mask) {
        const kestrel::SpriteTemplate* t = borders[mask].get();
        if (t != nullptr)
            pieces[mask] = {true, t->x1, t->y1, t->x2, t->y2, t->u1, t->v1, t->u2, t->v2};
    }
    return windowFrame_.build(isCellQuery_, field_->window.clipRegion(),
                              field_->window.loadedFrame(), field_->constants.CellSize, pieces);
}

void FieldLayoutRender::render(kestrel::Render2D& render) {
    // Read once, so the push here and the pop in drawWindowFrame() stay paired; returning between
    // them would leave the clip rectangle pushed.
    const bool clip = field_->window.shouldClip();
    if (clip) {
        const kestrel::AABB& region = field_->window.clipRegion();
        render.pushClipRect(region.left(), region.top(), region.right(), region.bottom());
        render.validate_clipping();
    }
    // Consecutive sprites of one texture go to the renderer as one run of quads.
    if (quads_.size() < sprites_.size())
        quads_.resize(sprites_.size());
    size_t runStart = 0, runEnd = 0;
    // Sprites with texture 0 are skipped, so the first one drawn always differs from this value
    // and its flush finds an empty run.
    int32_t runTexture = 0;
    const auto flush = [&] {
        if (runEnd > runStart) {
            render.setTexture(0, runTexture);
            render.drawQuads(&quads_[runStart], runEnd - runStart);
        }
        runStart = runEnd;
    };
    for (const Sprite& s : sprites_) {
        const kestrel::SpriteTemplate* t = s.sprite;
        if (t == nullptr || !t->texture)
            continue;
        const int32_t texture = t->texture->texture_id();
        if (texture == 0)
            continue;
        // Runs follow list order and are not sorted by texture, which would change what covers
        // what: textures A, A, B, A make three draws.
        if (texture != runTexture) {
            flush();
            runTexture = texture;
        }
        // A negative scale swaps the rectangle's edges while the texture coordinates stay, which
        // mirrors the piece.
        quads_[runEnd++] = {t->x1 * s.scaleX + s.x,
                            t->y1 * s.scaleY + s.y,
                            t->x2 * s.scaleX + s.x,
                            t->y2 * s.scaleY + s.y,
                            t->u1,
                            t->v1,
                            t->u2,
                            t->v2};
    }
    flush();
    if (clip)
        drawWindowFrame(render);
}

void FieldLayoutRender::drawWindowFrame(kestrel::Render2D& render) {
    using kestrel::RenderDevice;
    kestrel::RenderDevice& device = render.device();
    render.set_custom_stencil(true);
    // Only the pixels outside the clip rectangle pass.
    device.set_stencil_actions(RenderDevice::COMPARE_NOT_EQUAL, RenderDevice::STENCIL_KEEP,
                               RenderDevice::STENCIL_KEEP, RenderDevice::STENCIL_KEEP);
    const auto& borders = field_->resources.cellBorder;
    for (const WindowFrame::Quad& q : windowFrameQuads()) {
        // Not null here: build() emits quads only for pieces marked present, and those come from
        // this same table.
        const kestrel::SpriteTemplate* t = borders[q.mask].get();
        if (!t->texture || t->texture->texture_id() == 0)
            continue;
        render.setTexture(0, t->texture->texture_id());
        render.drawQuad(q.x1, q.y1, q.x2, q.y2, q.u1, q.v1, q.u2, q.v2);
    }
    // The comparison goes back to passing pixels inside the clip before the stencil is handed back
    // and the rectangle popped.
    device.set_stencil_actions(RenderDevice::COMPARE_EQUAL, RenderDevice::STENCIL_KEEP,
                               RenderDevice::STENCIL_KEEP, RenderDevice::STENCIL_KEEP);
    render.set_custom_stencil(false);
    render.popClipRect();
}

}  // namespace match3
