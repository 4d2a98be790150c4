/*
 * Links of a chain hold no list of each other; each question about the chain is answered by
 * walking the board from one link along its side's offsets, backwards to the far end and forwards
 * to the dog. A hit is taken only if that forward walk reaches a dog; it then tags the pieces and
 * hands the bite to the dog. Feeding runs through ticks queued by startMove and startDestroy and
 * carried out in processTick, which shift the tags or destroy the link.
 */
#include "match3/engine/field/cover/CoverSausage.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverDog.h"
#include "match3/engine/field/cover/SideKeys.h"
#include "match3/engine/field/tagging/Tagged.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/Direction.h"
#include "match3/level/cover/CoverLayer.h"

namespace match3 {

namespace {

// Directions are compared by address, so a side must refer to the shared Direction objects.
// Whatever is not horizontal falls to the vertical layer, which is why Make lets only straight
// sides in.
int32_t layerOf(const Side& side) {
    return side.direction == &Direction::Horizontal ? CoverLayer::SausageHorizontal
                                                    : CoverLayer::SausageVertical;
}

EngineCell* cellAt(Field& field, int32_t row, int32_t column, bool requireActive) {
    return requireActive ? field.getActiveCell(row, column) : field.getAnyCell(row, column);
}

}  // namespace

const CoverEventID CoverSausage::MoveHitID{"move_hit"};
const CoverEventID CoverSausage::DoDestroyID{"do_destroy"};

CoverSausage* CoverSausage::Make(Field& field, const Side* side) {
    if (!side || !side->straight)
        RefuseSide(InvalidSide, "A sausage link", side);
    // A pooled link still carries the values of its last use, so its own fields are set afresh
    // here.
    CoverSausage* link = Take();
    link->initializeCover(field);
    link->side = side;
    link->removing = false;
    link->destroyTick = 0;
    link->behind_.reset();
    return link;
}

CoverSausage* CoverSausage::Read(Field& field, kestrel::IRead& archive) {
    const Side* side = ReadStraightSide(archive, "side");
    if (!side)
        RefuseSide(InvalidSide, "A saved sausage link", nullptr);
    return Make(field, side);
}

CoverSausage* CoverSausage::FindSausageAt(Field& field, int32_t row, int32_t column,
                                          const Side& side, bool requireActive) {
    EngineCell* at = cellAt(field, row, column, requireActive);
    if (!at)
        return nullptr;
    // The layer alone is not enough: links pointing left and right share the horizontal layer, and
    // a neighbour pointing the other way belongs to a different chain.
    auto* link = dynamic_cast<CoverSausage*>(at->covers.find(layerOf(side)));
    return link && link->side == &side ? link : nullptr;
}

CoverDog* CoverSausage::FindDogAt(Field& field, int32_t row, int32_t column, bool requireActive) {
    EngineCell* at = cellAt(field, row, column, requireActive);
    return at ? dynamic_cast<CoverDog*>(at->covers.find(CoverLayer::SausageDog)) : nullptr;
}

void CoverSausage::dispose() {
    // The reference to the link behind is dropped before the object returns to the pool. giveBack
    // comes last, because the pool may hand the object out again afterwards.
    behind_.reset();
    removing = false;
    Cover::dispose();
    giveBack();
}

int32_t CoverSausage::getLayer() const {
    return layerOf(*side);
}

void CoverSausage::save(kestrel::IStore& store) const {
    StoreSide(store, "side", side);
}

bool CoverSausage::willAcceptHit(Field& field, const HitSource& hitSource) const {
    return !isProtectedAt(field.engine().timestamp(), hitSource);
}

// Counts the chain's pieces by listing them, the dog included as one: two links behind, this one,
// one before it and the dog give 5. The static list only saves allocations and is left empty
// between calls.
int32_t CoverSausage::getLevels(Field& field) const {
    static std::vector<Cover*> pieces;
    pieces.clear();
    const_cast<CoverSausage*>(this)->enumerate_pieces(field, pieces);
    const auto count = static_cast<int32_t>(pieces.size());
    pieces.clear();
    return count;
}

// Appends to the list without clearing it. For a link in column 4 whose side has offsets 0 and 1,
// the first loop looks at columns 3, 2 and so on, the second at 5, 6 and so on. Each walk ends at
// the first active cell without a matching link, or at a cell that is inactive or off the board.
void CoverSausage::enumerate_pieces(Field& field, std::vector<Cover*>& out) {
    out.push_back(this);
    if (!cell)
        return;
    const int32_t dr = side->offsetRow;
    const int32_t dc = side->offsetColumn;
    for (int32_t k = 1;; ++k) {
        CoverSausage* link =
            FindSausageAt(field, cell->row - k * dr, cell->column - k * dc, *side, true);
        if (!link)
            break;
        out.push_back(link);
    }
    for (int32_t k = 1;; ++k) {
        const int32_t row = cell->row + k * dr;
        const int32_t column = cell->column + k * dc;
        if (CoverSausage* link = FindSausageAt(field, row, column, *side, true)) {
            out.push_back(link);
            continue;
        }
        // The dog counts only directly after the last link; a gap before it leaves the chain
        // without one.
        if (CoverDog* dog = FindDogAt(field, row, column, true))
            out.push_back(dog);
        break;
    }
}

// A sausage on the crossing layer does not count as covering this link, even if it holds a chip.
bool CoverSausage::isMultipieceCoveredBy(const Cover* cover) const {
    return cover && cover->isHoldingChip() && !dynamic_cast<const CoverSausage*>(cover);
}

void CoverSausage::onSpreadHitMultipiece(Field& field, HitSource& hitSource) {
    applyTag(field, hitSource);
}

bool CoverSausage::applyHit(HitQueue& hitQueue, EngineCell& hitCell, HitSource& hitSource) {
    Field& field = hitQueue.field();
    if (isProtectedAt(field.engine().timestamp(), hitSource))
        return false;
    // A link that lies in no cell starts the walk from the cell that was hit.
    const EngineCell& at = cell ? *cell : hitCell;
    // Only a chain that ends at a dog takes hits; the walk leaves the board at its edge.
    CoverDog* dog = nullptr;
    for (int32_t k = 1; !dog; ++k) {
        const int32_t row = at.row + k * side->offsetRow;
        const int32_t column = at.column + k * side->offsetColumn;
        // This search accepts inactive cells too, unlike enumerate_pieces, so a dog outside the
        // active part of the board still lets its chain take the hit.
        dog = FindDogAt(field, row, column, false);
        if (!dog && !FindSausageAt(field, row, column, *side, false))
            return false;
    }
    // The list is borrowed from CoverDog and emptied again before the tagging and the bite, so the
    // listener must not keep a reference to it.
    std::vector<CoverSausage*>& chain = CoverDog::SharedChain();
    chain.clear();
    dog->getChain(field, chain, *side);
    field.listener().onCoverSausageHit(this, chain, &hitSource);
    chain.clear();
    applyTag(field, hitSource);
    dog->scheduleEat(field, *side, hitSource);
    return true;
}

void CoverSausage::applyTag(Field& field, const HitSource& hitSource) {
    // With this flag the hit marks just the link it struck, so the other pieces stay untagged by
    // it.
    if (hitSource.flags & HitSource::FLAG_SEPARATE_MULTIHIT) {
        tagged = Tagged::Add(tagged, hitSource.tag);
        return;
    }
    static std::vector<Cover*> pieces;
    pieces.clear();
    enumerate_pieces(field, pieces);
    for (Cover* piece : pieces)
        piece->tagged = Tagged::Add(piece->tagged, hitSource.tag);
    pieces.clear();
}

// The tag list changes hands by pointer, so the giving link must be cleared or both would hold the
// same list. When several links shift at once, the one nearer the dog has to run first: it must
// take its neighbour's tags before that neighbour replaces them with those of the next link.
void CoverSausage::moveTagsFrom(CoverSausage& link) {
    tagged = Tagged::Reset(tagged);
    tagged = link.tagged;
    link.tagged = nullptr;
}

void CoverSausage::startMove(Field& field, CoverSausage& behind, int32_t feedTime) {
    behind_ = &behind;
    // Integer division rounds down: a feed time of 15 queues the tick 7 after now.
    queueTick(field, field.engine().timestamp() + feedTime / 2, MoveHitID);
}

void CoverSausage::startDestroy(Field& field, int32_t feedTime) {
    const int32_t now = field.engine().timestamp();
    removing = true;
    // The end is fixed when feeding starts, not when the tick runs. With now 100, a destroy time
    // of 40 and a feed time of 20, the tick comes at 110 and destroy gets the remaining 30, so the
    // decay still ends at 140.
    destroyTick = now + field.constants().DogSausageDestroyTime;
    queueTick(field, now + feedTime / 2, DoDestroyID);
}

void CoverSausage::processTick(int32_t timestamp, Field& field, const CoverEventID& id) {
    // Event ids are told apart by address, so a copy of an id with the same text would not match.
    if (&id == &MoveHitID) {
        if (CoverSausage* link = behind_.get())
            moveTagsFrom(*link);
        // The tags have moved and the reference is gone before the cell's triggers are notified,
        // so they see the link in its final state.
        behind_.reset();
        if (cell)
            cell->notifyCellCoverTriggers(field, this);
    } else if (&id == &DoDestroyID) {
        destroy(field, destroyTick - timestamp);
    } else {
        Cover::processTick(timestamp, field, id);
    }
}

}  // namespace match3
