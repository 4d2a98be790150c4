#include "match3/engine/hit/HitQueue.h"

#include <memory>
#include <typeinfo>

#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/ActiveNeighbours.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/padlock/PadlockManager.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/field/tagging/Tagged.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/Side.h"
#include "utils/FreeList.h"
#include "utils/VectorSort.h"

namespace match3 {

namespace {

// The piece lists of nested spreads, one per nesting depth, kept to reuse their storage, and
// the pieces whose spreads are under way, outermost first.
struct SpreadBuffers {
    std::vector<std::unique_ptr<std::vector<Cover*>>> lists;
    size_t depth = 0;
    std::vector<Cover*> spreading;
};

SpreadBuffers& spreadBuffers() {
    static SpreadBuffers buffers;
    return buffers;
}

// One level of a spread: takes the next depth's list and marks the piece as spreading, and
// gives both back when the level ends, also when a hit in it throws, so that the buffers of
// a failed batch do not block the spreads of the next game.
class SpreadLevel {
public:
    SpreadLevel(SpreadBuffers& buffers, Cover& piece) : buffers_(buffers) {
        buffers_.spreading.push_back(&piece);
        if (buffers_.lists.size() <= buffers_.depth)
            buffers_.lists.push_back(std::make_unique<std::vector<Cover*>>());
        pieces_ = buffers_.lists[buffers_.depth].get();
        ++buffers_.depth;
        pieces_->clear();
    }
    SpreadLevel(const SpreadLevel&) = delete;
    SpreadLevel& operator=(const SpreadLevel&) = delete;
    ~SpreadLevel() {
        pieces_->clear();
        --buffers_.depth;
        buffers_.spreading.pop_back();
    }
    std::vector<Cover*>& pieces() { return *pieces_; }

private:
    SpreadBuffers& buffers_;
    std::vector<Cover*>* pieces_;
};

// The chip's own acceptance of a hit, given its kind.
template <class ChipOfKind>
bool chipWillAcceptHit(const ChipOfKind& chip, Field& field, const HitSource& hit) {
    return chip.willAcceptHit(field, hit);
}

// A plain chip overrides neither Chip::willAcceptHit nor the reactive test it asks, so its
// answer is the base's fields read in place instead of two calls, one through its kind.
template <>
bool chipWillAcceptHit<NormalChip>(const NormalChip& chip, Field& field, const HitSource& hit) {
    const bool fallingOutOfField = chip.isFalling() && chip.targetCell && !chip.targetCell->active;
    if (fallingOutOfField || chip.supercharged || chip.isDecaying())
        return false;
    if (chip.protectionEndTimestamp > field.engine().timestamp())
        return hit.isIgnoreProtection() && !chip.protectionSpawn;
    return true;
}

// A chip's hit given the chip's kind: for a plain chip, a final class, the calls are direct.
template <class ChipOfKind>
bool chipHitOf(HitQueue& queue, EngineCell& cell, ChipOfKind& chip, HitSource& hit) {
    chip.preHit(queue, cell, hit);
    if (Tagged::Contains(chip.tagged, hit))
        return false;
    if (!chipWillAcceptHit(chip, queue.field(), hit))
        return false;
    // Asked once: the bracket's two reports are made or skipped together.
    const bool reporting = queue.engine().reporting();
    IMatch3EngineListener& listener = queue.engine().listener();
    if (reporting)
        listener.onApplyChipHitBegin(&chip, &queue);
    const bool took = chip.applyHit(queue, cell, hit);
    if (reporting)
        listener.onApplyChipHitEnd(&chip, &queue);
    return took;
}

// Whether a neighbour of the cell's position, above, below, left or right in the active grid,
// has a cover: only covers take neighbour hits, and most cells have no covered neighbour. The
// four slots are read once through the cell's own; a position outside the frame says yes, and
// its neighbours are looked up one by one.
bool mayHaveCoveredNeighbour(const Field& field, const EngineCell& cell) {
    const FieldFrame& frame = field.activeFrame;
    const int32_t r = cell.row;
    const int32_t c = cell.column;
    if (!frame.contains(r, c))
        return true;
    EngineCell* around[4];
    ActiveNeighboursInFrame(field, r, c, around);
    for (const EngineCell* neighbour : around) {
        if (neighbour && neighbour->covers.hasAny())
            return true;
    }
    return false;
}

int32_t distance(const EngineCell& a, const EngineCell& b) {
    const int32_t dr = a.row - b.row;
    const int32_t dc = a.column - b.column;
    return (dr < 0 ? -dr : dr) + (dc < 0 ? -dc : dc);
}

}  // namespace

HitQueue* HitQueue::Begin(Field& field) {
    HitQueue* queue = kestrel::FreeList<HitQueue>::Shared().Take();
    queue->field_ = &field;
    queue->engine_ = &field.engine();
    queue->targets_.clear();
    queue->position_ = 0;
    queue->maxActivationTime_ = 0;
    queue->consumed_ = false;
    return queue;
}

void HitQueue::addCell(EngineCell* cell, HitSource* hit) {
    if (cell && hit)
        targets_.push_back({cell, nullptr, hit});
}

void HitQueue::addBorder(EngineBorder* border, HitSource* hit) {
    if (border && hit)
        targets_.push_back({nullptr, border, hit});
}

void HitQueue::addChip(Chip* chip, HitSource* hit) {
    if (chip)
        addCell(chip->currentCell, hit);
}

bool HitQueue::apply() {
    for (position_ = 0; position_ < targets_.size(); ++position_) {
        const Target target = targets_[position_];
        if (target.cell)
            hitCell(*target.cell, *target.hit);
        else
            hitBorder(*target.border, *target.hit);
    }
    if (maxActivationTime_ > 0) {
        for (const Target& target : targets_) {
            if (target.cell)
                field_->lockCell(*target.cell, maxActivationTime_);
        }
    }
    targets_.clear();
    position_ = 0;
    return consumed_;
}

void HitQueue::end() {
    targets_.clear();
    field_ = nullptr;
    engine_ = nullptr;
    kestrel::FreeList<HitQueue>::Shared().Give(this);
}

void HitQueue::hitCell(EngineCell& cell, HitSource& hit) {
    if (cell.swapLocked)
        return;
    Field& field = *field_;
    bool blocked = false;
    bool jamBlocked = false;

    for (Cover* c = cell.covers.top; c;) {
        Cover* following = c->next;
        if (!c->willHitPassThrough(field))
            blocked = true;
        if (!c->isTransparentForJam())
            jamBlocked = true;
        if (c->is_multipiece() && spreadMultipiece(*c, hit)) {
            c->onSpreadHitMultipiece(field, hit);
            blocked = true;
            break;
        }
        if (coverHit(cell, *c, hit))
            c->tagged = Tagged::Add(c->tagged, hit.tag);
        if ((hit.flags & HitSource::FLAG_DRILL_PENETRATING) && c->isDestroyed())
            blocked = false;
        if (blocked)
            break;
        c = following;
    }

    if (!blocked && cell.currentChip) {
        Chip* chip = cell.currentChip;
        // Most chips hit are plain ones: no bad guy, transparent for jam, hit through direct
        // calls. The address of the kind's type record tells them: one taken for another kind
        // (a record repeated in another module) only takes the general path.
        if (&typeid(*chip) == &typeid(NormalChip)) {
            if (chipHitOf(*this, cell, static_cast<NormalChip&>(*chip), hit))
                chip->tagged = Tagged::Add(chip->tagged, hit.tag);
        } else {
            blocked = chip->isBadGuy();
            if (!chip->isTransparentForJam())
                jamBlocked = true;
            if (chipHit(cell, *chip, hit))
                chip->tagged = Tagged::Add(chip->tagged, hit.tag);
        }
        if ((hit.flags & HitSource::FLAG_DRILL_PENETRATING) && chip->isDecaying())
            blocked = false;
    }

    if (cell.currentChip && !cell.currentChip->isFalling()) {
        if (hit.sourceId == HitSource::ID_BOMB || hit.sourceId == HitSource::ID_NUKE)
            field.lockCell(cell, field.constants().ExplosionLockTime);
        else if (hit.sourceId == HitSource::ID_LINE_ARROW)
            field.lockCell(cell, field.constants().ArrowLockTime);
    }

    if (hit.sourceId == HitSource::ID_NEIGHBOR)
        blocked = true;

    if (!blocked) {
        // Plates on the cell's borders take the hit; a field without plates has none.
        if (field.anyPlateAdded()) {
            for (const Side* side : {&Side::Left, &Side::Top, &Side::Right, &Side::Bottom}) {
                EngineBorder* border = field.getActiveBorder(cell.row, cell.column, *side);
                if (border && border->plate())
                    border->plate()->applyCellHit(field, hit, cell);
            }
        }
        const auto hitNeighbour = [&](int32_t row, int32_t column) {
            EngineCell* neighbour = field.getActiveCell(row, column);
            // Only covers take neighbour hits; most neighbours have none.
            if (!neighbour || !neighbour->covers.hasAny() ||
                !neighbour->covers.willTakeNeighborHit(field, hit))
                return;
            HitSource* copy = hit.copy();
            copy->sourceId = HitSource::ID_NEIGHBOR;
            hitCell(*neighbour, *copy);
            copy->dispose();
        };
        // Above, below, left, right: the order in which the neighbours take the hit. Nothing runs
        // between the test and the first look-up, so without a covered neighbour none is hit.
        if (mayHaveCoveredNeighbour(field, cell)) {
            hitNeighbour(cell.row - 1, cell.column);
            hitNeighbour(cell.row + 1, cell.column);
            hitNeighbour(cell.row, cell.column - 1);
            hitNeighbour(cell.row, cell.column + 1);
        }
    }

    if (!blocked) {
        for (Tile* t = cell.tiles.top; t;) {
            Tile* following = t->next;
            if (!jamBlocked && hit.jam() && t->willAcceptJam()) {
                // A cell that has jam already gets no second jam tile.
                t->acceptJam(field);
                field.flowJamInto(cell, false);
            }
            if (!t->willHitPassThrough(field))
                blocked = true;
            if (!t->isTransparentForJam())
                jamBlocked = true;
            if (!Tagged::Contains(t->tagged, hit) && t->willAcceptHit(field, hit)) {
                // A tile that its hit removed is back in its pool and takes no tag.
                const BasePoolRef<Tile> held(t, t->poolGeneration());
                if (t->applyHit(*this, cell, hit) && held.get())
                    t->tagged = Tagged::Add(t->tagged, hit.tag);
            }
            if (hit.flags & HitSource::FLAG_DRILL_PENETRATING)
                blocked = false;
            if (blocked)
                break;
            t = following;
        }
    }

    if (!jamBlocked) {
        if (hit.jam())
            field.spreadJam(cell);
        if (hit.energycube())
            field.spreadEnergycube(cell);
    }
    field.invalidateCell(cell);
}

void HitQueue::hitBorder(EngineBorder& border, HitSource& hit) {
    if (field_->padlockManager().coversBorder(border))
        return;
    if (Plate* plate = border.plate())
        plate->applyHit(*field_, hit);
}

bool HitQueue::coverHit(EngineCell& cell, Cover& cover, HitSource& hit) {
    cover.preHit(*this, cover.cell ? *cover.cell : cell, hit);
    if (Tagged::Contains(cover.tagged, hit))
        return false;
    if (!cover.willAcceptHit(*field_, hit))
        return false;
    return cover.applyHit(*this, cell, hit);
}

bool HitQueue::chipHit(EngineCell& cell, Chip& chip, HitSource& hit) {
    return chipHitOf(*this, cell, chip, hit);
}

bool HitQueue::doCoverHit(EngineCell& cell, Cover& cover, HitSource& hitSource) {
    const bool blocks = !cover.willHitPassThrough(*field_);
    if (cover.is_multipiece() && spreadMultipiece(cover, hitSource)) {
        cover.onSpreadHitMultipiece(*field_, hitSource);
        return true;
    }
    if (coverHit(cell, cover, hitSource))
        cover.tagged = Tagged::Add(cover.tagged, hitSource.tag);
    return blocks;
}

bool HitQueue::spreadMultipiece(Cover& piece, HitSource& hit) {
    if (!piece.willAcceptHit(*field_, hit) || Tagged::Contains(piece.tagged, hit))
        return false;
    SpreadBuffers& buffers = spreadBuffers();
    for (const Cover* outer : buffers.spreading) {
        if (outer == &piece)
            return false;
    }
    SpreadLevel level(buffers, piece);
    std::vector<Cover*>& pieces = level.pieces();
    piece.enumerate_pieces(*field_, pieces);
    if (const EngineCell* centre = piece.cell) {
        kestrel::VectorSort::Sort(pieces, [centre](const Cover* a, const Cover* b) -> int32_t {
            if (a == b)
                return 0;
            if (!a->cell || !b->cell)
                return a->cell ? -1 : (b->cell ? 1 : 0);
            const int32_t da = distance(*a->cell, *centre);
            const int32_t db = distance(*b->cell, *centre);
            if (da != db)
                return da < db ? -1 : 1;
            return a->cell->compareSemirandom(*b->cell);
        });
    }
    return spreadPass(pieces, hit, false) || spreadPass(pieces, hit, true);
}

bool HitQueue::spreadPass(const std::vector<Cover*>& pieces, HitSource& hit, bool second) {
    // The list is this spread's own; nested spreads fill the buffers of deeper levels.
    for (size_t i = 0; i < pieces.size(); ++i) {
        Cover* piece = pieces[i];
        EngineCell* cell = piece->cell;
        if (!cell)
            continue;
        bool took = false;
        for (Cover* layer = cell->covers.top; layer && layer != piece;) {
            Cover* following = layer->next;
            if (!piece->isMultipieceCoveredBy(layer)) {
                layer = following;
                continue;
            }
            const bool blocks = !layer->willHitPassThrough(*field_);
            if (layer->is_multipiece() && spreadMultipiece(*layer, hit)) {
                layer->onSpreadHitMultipiece(*field_, hit);
                return true;
            }
            if (coverHit(*cell, *layer, hit)) {
                layer->tagged = Tagged::Add(layer->tagged, hit.tag);
                took = true;
            }
            if (blocks) {
                if (took || second)
                    return true;
                break;
            }
            layer = following;
        }
    }
    return false;
}

void HitQueue::raiseActivation(int32_t time) {
    if (time > maxActivationTime_)
        maxActivationTime_ = time;
}

void HitQueue::resolveHitChipDestroy(Chip* chip, HitSource& source, int32_t decayTime) {
    const int32_t decay = decayTime < 0 ? field_->constants().ChipHitDecayTime : decayTime;
    chip->destroy(*field_, decay, source.getDestroyReason());
    if (chip->currentCell && !chip->isFalling())
        field_->lockCell(*chip->currentCell, decay);
    superchargeSplash(chip);
}

void HitQueue::resolveHitActivate(Chip* chip, HitSource& source, int32_t actionTime) {
    if (source.sourceId == HitSource::ID_SWAP_MATCH) {
        if (chip->getKind() == &ChipKind::Line)
            raiseActivation(field_->constants().SwapMatchLockForActivatedLine);
        else if (chip->getKind() == &ChipKind::Bomb)
            raiseActivation(field_->constants().SwapMatchLockForActivatedBomb);
    }
    raiseActivation(actionTime);
    superchargeSplash(chip);
}

void HitQueue::resolveHitActivateCover(Cover*, HitSource&, int32_t actionTime) {
    raiseActivation(actionTime);
}

void HitQueue::superchargeSplash(Chip* chip) {
    if (!chip->superchargeCarrier || !chip->isDecaying())
        return;
    const EngineColor* color = chip->getColor();
    field_->applySuperchargeSplash(chip->currentCell, color ? color->colorMask : 0,
                                   chip->makeTag(*field_));
}

}  // namespace match3
