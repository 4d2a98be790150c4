/*
 * Spawns, moves and draws the bubbles of the board's liquid. Each update first steps the existing
 * bubbles and then may add one on a water-logged cell; drawing afterwards returns the dead ones to
 * the shared pool. Spawning needs initializeFromEngine first, and without an engine field bubbles
 * behave as if out of the liquid and fade away. The count of water-logged cells and the per-cell
 * notes are both caches checked against the change counter of the engine's cell set.
 */
#include "match3/game/field/liquid/LiquidBubbleRenderer.h"

#include <algorithm>
#include <cmath>

#include "display/render/Render2D.h"
#include "display/tree/DisplayObject.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/liquid/LiquidManager.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/level/CellSet.h"
#include "match3/level/FieldFrame.h"
#include "match3/level/Level.h"
#include "match3/level/LiquidCell.h"
#include "match3/level/LiquidCellSet.h"
#include "match3/level/Side.h"
#include "math/Matrix2D.h"
#include "platform/Platform.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<LiquidBubble>& Pool() {
    return kestrel::FreeList<LiquidBubble>::Immortal();
}

double Uniform() {
    return kestrel::platform::Platform::random().uniform();
}

// Never passes the target: Toward(10, 12, 5) gives 12, Toward(10, 0, 4) gives 6.
double Toward(double value, double target, double step) {
    if (value < target)
        return std::min(target, value + step);
    return std::max(target, value - step);
}

}  // namespace

LiquidBubble* LiquidBubble::Make(double x, double y) {
    // A pooled bubble may still hold the state of its last life, so the whole object is reset
    // before it is used.
    LiquidBubble* bubble = Pool().Take();
    *bubble = LiquidBubble();
    bubble->x = x;
    bubble->y = y;
    // The target has to be drawn before it is copied, so that the bubble starts at that velocity
    // instead of speeding up from rest.
    bubble->drawTarget();
    bubble->vx = bubble->rvx;
    bubble->vy = bubble->rvy;
    return bubble;
}

void LiquidBubble::dispose() {
    Pool().Give(this);
}

void LiquidBubble::drawTarget() {
    using R = LiquidBubbleRenderer;
    // A draw of 0.5 gives 0.45 s until the next target; below, a draw of 0.25 gives -20, half the
    // top speed towards the negative side.
    rnext = R::RANDOM_VEL_T_MIN + Uniform() * (R::RANDOM_VEL_T_MAX - R::RANDOM_VEL_T_MIN);
    rvx = (Uniform() * 2 - 1) * R::RANDOM_VEL_X;
    rvy = (Uniform() * 2 - 1) * R::RANDOM_VEL_Y;
}

LiquidBubbleRenderer::LiquidBubbleRenderer(GameField* field, int32_t layer) : field_(field) {
    setSortLayer(layer);
    initializeObjectView();
}

LiquidBubbleRenderer::~LiquidBubbleRenderer() {
    reset();
}

// For 16 cells this is 4 + 8 + 4 = 16, for 100 cells 4 + 50 + 10 = 64. Zero cells would give 4,
// but update returns before asking.
double LiquidBubbleRenderer::Cap(size_t waterlogged) {
    const double n = static_cast<double>(waterlogged);
    return 4 + n / 2 + std::sqrt(n);
}

double LiquidBubbleRenderer::cellSize() const {
    return field_ ? field_->constants.CellSize : GameConstants::DefaultCellSize;
}

void LiquidBubbleRenderer::initializeFromEngine() {
    if (field_ && field_->engine)
        initializeFromEngine(field_->engine->field());
}

void LiquidBubbleRenderer::initializeFromEngine(Field& engineField) {
    engineField_ = &engineField;
    // Both caches are dropped because another field's change counter could happen to match the
    // stored one.
    counted_ = false;
    notes_.fill(CellNote{});
    manager_ = &engineField.liquidManager();
    const Level* level = engineField.engine().level();
    // Without a level liquid_ is null and inLiquid answers false for every cell.
    liquid_ = level ? &level->field.liquid : nullptr;
    cells_ = level ? &level->field.cells : nullptr;
}

void LiquidBubbleRenderer::reset() {
    for (LiquidBubble* bubble : bubbles_)
        bubble->dispose();
    bubbles_.clear();
    engineField_ = nullptr;
    manager_ = nullptr;
    liquid_ = nullptr;
    cells_ = nullptr;
    counted_ = false;
    notes_.fill(CellNote{});
}

void LiquidBubbleRenderer::update(double dt) {
    if (field_)
        update(dt, field_->camera.loadedFrame());
}

void LiquidBubbleRenderer::update(double dt, const FieldFrame& loaded) {
    // Runs before the early returns, so existing bubbles keep fading even without an engine field
    // or with an empty frame.
    for (LiquidBubble* bubble : bubbles_)
        updateBubble(*bubble, dt);
    if (!engineField_ || loaded.isEmpty())
        return;
    const size_t waterlogged = this->waterlogged(loaded);
    // Without a water-logged cell no spawn can succeed: no draw is spent on one, so that the
    // other views' random sequence stays as it is on a dry board.
    if (waterlogged == 0 || static_cast<double>(bubbles_.size()) >= Cap(waterlogged))
        return;
    // The min keeps a draw of exactly 1 in range: from 3 with count 8 it would reach 11, and is
    // held to 10, the last row.
    const auto pick = [](int32_t from, int32_t count) {
        return from + std::min(count - 1, static_cast<int32_t>(std::floor(Uniform() * count)));
    };
    // One try a frame, with no second pick if the cell is dry: with a quarter of the frame
    // water-logged, about one frame in four spawns.
    const int32_t row = pick(loaded.minRow, loaded.rows());
    const int32_t column = pick(loaded.minColumn, loaded.columns());
    const EngineCell* cell = engineField_->getAnyCell(row, column);
    if (!cell || !cell->isWaterlogged())
        return;
    const double size = cellSize();
    const double u = (Uniform() - 0.5) * size;
    const double v = (Uniform() - 0.5) * size;
    // A cell's centre lies at its index times the size: column 3 of size 80 with u = -10 puts the
    // bubble at x = 230.
    bubbles_.push_back(LiquidBubble::Make(column * size + u, row * size + v));
}

size_t LiquidBubbleRenderer::waterlogged(const FieldFrame& loaded) {
    const uint64_t changes = engineField_->cellSet.changes();
    if (counted_ && countedChanges_ == changes && countedMinRow_ == loaded.minRow &&
        countedMinColumn_ == loaded.minColumn && countedMaxRow_ == loaded.maxRow &&
        countedMaxColumn_ == loaded.maxColumn)
        return waterlogged_;
    size_t count = 0;
    for (int32_t row = loaded.minRow; row <= loaded.maxRow; ++row)
        for (int32_t column = loaded.minColumn; column <= loaded.maxColumn; ++column)
            if (const EngineCell* cell = engineField_->getAnyCell(row, column))
                count += cell->isWaterlogged() ? 1 : 0;
    counted_ = true;
    countedChanges_ = changes;
    countedMinRow_ = loaded.minRow;
    countedMinColumn_ = loaded.minColumn;
    countedMaxRow_ = loaded.maxRow;
    countedMaxColumn_ = loaded.maxColumn;
    waterlogged_ = count;
    return count;
}

LiquidBubbleRenderer::CellNote& LiquidBubbleRenderer::noteOf(int32_t row, int32_t column) const {
    // Different cells can share a slot: (10,7) and (1,30) both land in 61, and the later one
    // overwrites the note. A returned reference therefore describes its cell only until the next
    // noteOf call. The unsigned casts keep the slot in range for negative rows and columns.
    const auto slot = (static_cast<uint32_t>(row) * 31u + static_cast<uint32_t>(column)) %
                      static_cast<uint32_t>(CellNotes);
    CellNote& note = notes_[slot];
    const uint64_t changes = engineField_->cellSet.changes();
    if (note.valid && note.row == row && note.column == column && note.changes == changes)
        return note;
    note = CellNote{row,
                    column,
                    changes,
                    true,
                    engineField_->getAnyCell(row, column) != nullptr,
                    liquid_->findCell(row, column),
                    nullptr};
    return note;
}

// The direction is asked for once per note and kept until the note is refilled, which resets it to
// null.
const Side& LiquidBubbleRenderer::flowDirection(CellNote& note) const {
    if (note.direction == nullptr)
        note.direction = &manager_->getLiquidDirection(note.row, note.column);
    return *note.direction;
}

bool LiquidBubbleRenderer::inLiquid(int32_t row, int32_t column) const {
    if (!engineField_ || !liquid_)
        return false;
    const CellNote& note = noteOf(row, column);
    if (!note.onBoard || note.liquid == nullptr)
        return false;
    // The cell is wet once its liquid has risen to the cell's level: level 2 is wet at a liquid
    // level of 3, level 4 is not.
    return note.liquid->level <= manager_->getLiquidLevel(note.liquid->type);
}

void LiquidBubbleRenderer::updateBubble(LiquidBubble& b, double dt) const {
    b.rnext -= dt;
    if (b.rnext <= 0)
        b.drawTarget();
    const double size = cellSize(), half = size / 2;
    // Cells are centred on multiples of the size, hence the half. With size 80, x = 45 is in
    // column 1 and x = -45 in column -1; a plain cast without floor would put the latter in column
    // 0.
    const auto r = static_cast<int32_t>(std::floor((b.y + half) / size));
    const auto c = static_cast<int32_t>(std::floor((b.x + half) / size));
    double tx = b.rvx, ty = b.rvy;
    const bool wet = inLiquid(r, c);
    if (wet) {
        // inLiquid noted the cell just now.
        const Side& d = flowDirection(noteOf(r, c));
        const double lx = b.x - c * size, ly = b.y - r * size;
        // The margin grows with the fade-in, so a half-visible bubble turns 5 units from the rim
        // and a full one 10.
        const double margin = BUBBLE_RADIUS * b.alpha;
        const auto board = [this](int32_t row, int32_t column) {
            return cells_ && cells_->findCell(row, column) != nullptr;
        };
        // The speed is forced inward, not flipped, so a bubble still within the margin on the next
        // frame is not sent out again.
        if (lx < -half + margin && !board(r, c - 1) && &d != &Side::Left)
            b.vx = std::abs(b.vx);
        if (lx > half - margin && !board(r, c + 1) && &d != &Side::Right)
            b.vx = -std::abs(b.vx);
        if (ly < -half + margin && !board(r - 1, c) && &d != &Side::Top)
            b.vy = std::abs(b.vy);
        if (ly > half - margin && !board(r + 1, c) && &d != &Side::Bottom)
            b.vy = -std::abs(b.vy);
        // The flow shifts the random target: rvx = 15 with a column offset of 1 aims at 55.
        tx += d.offsetColumn * FLOW_VEL_X;
        ty += d.offsetRow * FLOW_VEL_Y;
    } else {
        // Out of the liquid the target is the current velocity, so the bubble drifts straight on
        // while it fades.
        tx = b.vx;
        ty = b.vy;
        if (b.state == LiquidBubble::STATE_APPEAR) {
            b.state = LiquidBubble::STATE_DISAPPEAR;
            // Keeps the opacity continuous: an appearing bubble at 0.3 has alpha 0.3, and fading
            // from 0.7 also starts at 1 - 0.7 = 0.3.
            b.lifetime = 1 - b.lifetime;
        } else if (b.state == LiquidBubble::STATE_LIVE) {
            b.state = LiquidBubble::STATE_DISAPPEAR;
            b.lifetime = 0;
        }
    }
    b.vx = Toward(b.vx, tx, RANDOM_VEL_ACCEL * dt);
    b.vy = Toward(b.vy, ty, RANDOM_VEL_ACCEL * dt);
    b.x += b.vx * dt;
    b.y += b.vy * dt;
    switch (b.state) {
        case LiquidBubble::STATE_APPEAR:
            // Lifetime is the finished fraction of the current state, not seconds, and restarts at
            // 0 when the state runs out.
            b.lifetime += dt / APPEAR_TIME;
            b.alpha = b.lifetime;
            if (b.lifetime >= 1) {
                b.state = LiquidBubble::STATE_LIVE;
                b.lifetime = 0;
                b.alpha = 1;
            }
            break;
        case LiquidBubble::STATE_LIVE:
            b.lifetime += dt / LIVE_TIME;
            if (b.lifetime >= 1) {
                b.state = LiquidBubble::STATE_DISAPPEAR;
                b.lifetime = 0;
            }
            break;
        default:
            // The rate is chosen anew each step: a bubble half faded needs 1 s more in the liquid,
            // but 0.4 s once outside.
            b.lifetime += dt / (wet ? DECAY_INSIDE_TIME : DECAY_OUTSIDE_TIME);
            b.alpha = 1 - b.lifetime;
            if (b.lifetime >= 1)
                b.alive = false;
            break;
    }
}

void LiquidBubbleRenderer::doOwnRender(GameField* field, kestrel::Render2D& render) {
    GameField* owner = field ? field : field_;
    kestrel::DisplayObject* picture = owner ? owner->resources.liquidBubble.get() : nullptr;
    if (picture) {
        for (const LiquidBubble* b : bubbles_) {
            // Bubbles grow as they appear: scale 0.2 at alpha 0, 0.6 at 0.5 and full size at 1.
            const double s = 0.2 + 0.8 * b->alpha;
            kestrel::Matrix2D matrix = kestrel::Matrix2D::Scale(s, s);
            matrix.tx = b->x;
            matrix.ty = b->y;
            render.pushTransform(matrix, 1, 1, 1, b->alpha, 1);
            render.render(picture);
            render.popTransform();
        }
    }
    // Runs even without a picture, as dead bubbles would otherwise stay in the list and count
    // towards the cap.
    removeDead();
}

void LiquidBubbleRenderer::removeDead() {
    // Compacts in place: kept never runs ahead of the read position, so no unread bubble is
    // overwritten.
    size_t kept = 0;
    for (LiquidBubble* bubble : bubbles_) {
        if (bubble->alive)
            bubbles_[kept++] = bubble;
        else
            bubble->dispose();
    }
    bubbles_.resize(kept);
}

}  // namespace match3
