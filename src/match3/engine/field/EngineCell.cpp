/*
 * Runs the life of one board cell: pooled creation and disposal, turn resets, chip slots, locks,
 * triggers, and the questions other systems ask of it. A cell comes from Make, is tied to the
 * field's match scanner between becomesActive and becomesInactive, and goes back through dispose.
 * Chips enter by putChip or by the header's inline fall steps, and these report a changed
 * currentChip through currentChipChanged so that remembered scans are dropped. Locks work through
 * queued unlock events that have to be replaced together with the timestamp. The predicates
 * generally ask the covers first, since a cover can hide the chip and tiles below it.
 */
#include "match3/engine/field/EngineCell.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/CellReadiness.h"
#include "match3/engine/field/CellTriggerNode.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/ICellTrigger.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/fossils/Fossil.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/goal/IGoalCounter.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/match/MatchScanner.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellType.h"
#include "match3/level/FieldFrame.h"
#include "match3/level/Side.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {
void check(bool condition, const char* message) {
    Match3Engine::Assert(condition, message);
}
}  // namespace

// The hit is built on the first call and shared from then on, so canMatch makes no new one per
// query.
const HitSource& EngineCell::NeutralMatchHit() {
    static const HitSource hit{};
    return hit;
}

EngineCell::EngineCell() : covers(*this), tiles(*this) {}

// Outside the active grid shapeMemo_ is null and there is no memo to correct, so the call does
// nothing.
void EngineCell::currentChipChanged() {
    if (shapeMemo_)
        shapeMemo_->forgetShapesAround(*this);
}

EngineCell* EngineCell::Make(int32_t row, int32_t column) {
    // A recycled cell still carries values from its last use, hence the long list of assignments.
    // The edge lists, chip slots, subchip, unlock events, stacks and tags are not set here:
    // dispose has to leave them empty.
    EngineCell* cell = kestrel::FreeList<EngineCell>::Shared().Take();
    cell->row = row;
    cell->column = column;
    cell->type = &CellType::Normal;
    cell->randomOrder = 0;
    cell->queueIndex = -1;
    cell->queueNext = nullptr;
    cell->readyOutgoingNodes = 0;
    cell->matched = cell->touched = false;
    cell->neighbourMark = 0;
    cell->shapeMemo_ = nullptr;
    cell->active = cell->disabled = cell->strongEdge = cell->waterlogged = false;
    cell->swapLocked = false;
    cell->match = nullptr;
    cell->matchCell = nullptr;
    cell->setColorWeight(nullptr);
    cell->fossilLink = nullptr;
    cell->releaseTimestamp = 0;
    cell->throughReleaseTimestamp = 0;
    cell->lastMovedType = LAST_MOVED_NONE;
    cell->lastMovedTimestamp = 0;
    cell->direction = &Side::Bottom;
    cell->activeIndex = -1;
    cell->reachType = REACH_UNDEFINED;
    cell->topoOrder = 0;
    cell->topoVisiting = false;
    cell->diamondReachType = 0;
    cell->subchipCell = nullptr;
    return cell;
}

void EngineCell::dispose() {
    // The loop rereads the list head, so extract() must unlink the edge from this cell; otherwise
    // it would never end.
    while (outgoingFirst)
        outgoingFirst->extract();
    while (ingoingFirst)
        ingoingFirst->extract();
    outgoingFirst = outgoingLast = ingoingFirst = ingoingLast = nullptr;
    unlockEvent.reset();
    unlockThroughEvent.reset();
    throughReleaseTimestamp = 0;
    match = nullptr;
    matchCell = nullptr;
    tiles.reset();
    covers.reset();
    setColorWeight(nullptr);
    tags.clear();
    // A failed command may leave a cell pointing at a piece that is back in its pool already,
    // or at a chip that another cell disposed first: only live pieces are released.
    if (Subchip* s = subchip) {
        // The slot is emptied before the piece is disposed, so the cell no longer points at it
        // while its dispose runs.
        subchip = nullptr;
        if (!kestrel::FreeListSlots::isIdle(s))
            s->dispose();
    }
    if (Chip* chip = incomingChip) {
        incomingChip = nullptr;
        if (!kestrel::FreeListSlots::isIdle(chip)) {
            // A chip in mid-fall may be owned here while its currentCell is still the cell it is
            // leaving. Only a link to this cell is cleared; a link to another one is kept.
            chip->currentCell = chip->currentCell == this ? nullptr : chip->currentCell;
            chip->targetCell = nullptr;
            chip->dispose();
        }
    }
    // The outgoing chip is only forgotten, not disposed: ownership lies with incomingChip, and a
    // chip that has begun to fall is no longer in that slot here.
    outgoingChip_ = nullptr;
    // The cell leaves the field, whose active grid is gone by now.
    shapeMemo_ = nullptr;
    currentChip = nullptr;
    // This must stay last, because the free list may hand the cell out again from here on.
    kestrel::FreeList<EngineCell>::Shared().Give(this);
}

// Pending locks are dropped directly and not through onUnlocked, so the reset itself does not
// invalidate the cell.
void EngineCell::initializeTurn(Field& field) {
    releaseTimestamp = 0;
    lastMovedTimestamp = 0;
    lastMovedType = LAST_MOVED_NONE;
    throughReleaseTimestamp = 0;
    unlockEvent.reset();
    unlockThroughEvent.reset();
    swapLocked = false;
    // The owner slot is used, not currentChip: a chip in mid-fall can be current in one cell and
    // incoming in another, and would otherwise get the hook from the wrong one.
    if (incomingChip)
        incomingChip->onTurnBegins(field);
    if (subchip)
        subchip->initializeTurn();
    // Most cells have neither: their resets walk nothing.
    if (covers.hasAny())
        covers.onTurnBegins(field);
    if (tiles.hasAny())
        tiles.onTurnBegins(field);
    for (CellEdge* e = outgoingFirst; e; e = e->nextOutgoing)
        e->intiailizeTurn();
    // An ingoing edge with a source cell is left to that cell's outgoing walk; only edges without
    // a source need their reset from this end.
    for (CellEdge* e = ingoingFirst; e; e = e->nextIngoing) {
        if (!e->source)
            e->intiailizeTurn();
    }
}

void EngineCell::finalizeTurn(Field& field) {
    if (currentChip)
        currentChip->finalizeTurn(field);
}

void EngineCell::becomesActive(Field& field) {
    active = true;
    // The scanner has to be set before currentChipChanged, which does nothing without it. The memo
    // is fitted first, so that the shapes around the cell are forgotten in a memo of the right
    // size.
    shapeMemo_ = &field.matchScanner();
    shapeMemo_->fitShapeMemo();
    currentChipChanged();
    covers.onBecomesActive(field);
}

void EngineCell::becomesInactive(Field& field) {
    active = false;
    // The reverse order of becomesActive: the shapes are forgotten while the scanner is still
    // known, and only then is the link cut.
    currentChipChanged();
    shapeMemo_ = nullptr;
    covers.onBecomesInactive(field);
}

void EngineCell::onLeaveActiveFrame() {
    if (currentChip)
        currentChip->onLeaveActiveFrame();
}

void EngineCell::valeSplash(Field& field, PostTurnQueue& queue) {
    if (covers.hasAny())
        return;
    if (incomingChip)
        incomingChip->valeSplash(field, queue);
}

bool EngineCell::needValeSplash(Field& field) const {
    if (covers.hasAny() || !incomingChip)
        return false;
    return incomingChip->needValeSplash(field);
}

void EngineCell::updateChipState(Field& field) {
    // Queries only: the cell's type, which rules out most cells, is read first.
    if (type == &CellType::FallAway && covers.canTakeChip(field) && active && currentChip &&
        !currentChip->isFalling()) {
        currentChip->onLandsOnFallAwayCell(field);
    }
}

void EngineCell::validate(Field& field) {
    updateChipState(field);
    // The next cover is read after the call, so a cover must still be linked when its validate
    // returns.
    for (Cover* c = covers.top; c; c = c->next)
        c->validate(field);
}

void EngineCell::validateCoverNeighbours(Field& field) {
    for (Cover* c = covers.top; c; c = c->next)
        c->validateNeighbours(field);
}

// Putting the chip that is already owned does nothing, and this includes putting null into a cell
// without an incoming chip.
void EngineCell::putChip(Field& field, Chip* chip) {
    if (chip == incomingChip)
        return;
    check(incomingChip == nullptr, "must not have incoming chip");
    // An empty incomingChip is not enough: after incomingChipBeginFall the leaving chip still
    // fills currentChip until departOutgoingChip, and the cell must not take another before that.
    check(currentChip == nullptr, "must not have current chip");
    incomingChip = chip;
    currentChip = chip;
    currentChipChanged();
    // Both slots are filled before the chip is told, so putInto already finds it in its cell.
    if (chip)
        chip->putInto(field, *this);
}

// Emptying the slots is the work of the chip's extractFromCell. swapChipWith depends on it, since
// putChip refuses a filled cell.
Chip* EngineCell::extractChip(Field& field) {
    Chip* chip = incomingChip;
    if (!chip)
        return nullptr;
    chip->extractFromCell(field);
    return chip;
}

// Both chips are taken out before either is put back, as putChip needs free slots. An empty side
// yields null, which putChip ignores, so a swap with an empty cell simply moves the one chip.
void EngineCell::swapChipWith(Field& field, EngineCell& other) {
    Chip* theirs = other.extractChip(field);
    Chip* mine = extractChip(field);
    putChip(field, theirs);
    other.putChip(field, mine);
}

// The match scan memo is not told: the exchange is undone before the flow pass, the only
// scanner that fills the memo, runs again, and then the memo holds for the board as it was.
void EngineCell::swapTemporary(EngineCell& other) {
    // Only currentChip is exchanged; incomingChip and the chips' own cell links stay as they are,
    // so a second call with the same pair restores the board.
    Chip* c = currentChip;
    currentChip = other.currentChip;
    other.currentChip = c;
}

void EngineCell::refuseSlotChange(const char* message) {
    Match3Engine::Assert(false, message);
}

void EngineCell::removeCurrentChip() {
    check(currentChip != nullptr, "current chip must be set");
    currentChip = nullptr;
    currentChipChanged();
}

// A resting chip sits in incomingChip and currentChip, one that is falling out in currentChip and
// outgoingChip_, so each slot is tested by itself. The memo is told only when currentChip changes.
void EngineCell::replaceInSlots(Chip* chip, Chip* other) {
    if (incomingChip == chip)
        incomingChip = other;
    if (currentChip == chip) {
        currentChip = other;
        currentChipChanged();
    }
    if (outgoingChip_ == chip)
        outgoingChip_ = other;
}

void EngineCell::putCover(Field& field, Cover* cover) {
    covers.put(field, cover);
}

void EngineCell::putTile(Tile* tile) {
    tiles.put(tile);
}

void EngineCell::putSubchip(Subchip* s) {
    subchip = s;
    // The subchip layer's node must follow the cell's own pointer. Null clears the node's incoming
    // subchip too, with nothing to bind.
    if (subchipCell) {
        subchipCell->setIncoming(s);
        if (s)
            s->bind(subchipCell);
    }
}

// While a node exists its answer counts, even when it is null; the cell's own pointer serves only
// without one.
Subchip* EngineCell::getIncomingSubchip() const {
    return subchipCell ? subchipCell->incoming : subchip;
}

// For example, lock(30) at timestamp 100 sets the release to 130. At 105, lock(20) would give 125
// and is ignored, while lock(40) gives 145 and replaces the pending event.
void EngineCell::lock(Field& field, int32_t time) {
    const int32_t release = field.engine().timestamp() + time;
    if (release <= releaseTimestamp)
        return;
    releaseTimestamp = release;
    // The earlier event has to leave the queue, or it would still come due at its old time, before
    // the longer lock ends.
    if (EventCellUnlock* pending = unlockEvent.get())
        pending->removeFromQueue();
    EventCellUnlock* event = EventCellUnlock::Make(this, EventCellUnlock::RegularLock);
    unlockEvent = event;
    field.engine().queueEvent(release, event);
}

void EngineCell::onUnlocked(Field& field) {
    // isLocked compares with zero and not with the clock, so the cell stays locked until this
    // assignment or the turn reset. It comes before the invalidation, so that the cell is seen as
    // unlocked.
    releaseTimestamp = 0;
    unlockEvent.reset();
    field.invalidateCell(*this);
}

void EngineCell::addTrigger(ICellTrigger* trigger) {
    CellTriggerNode* node = CellTriggerNode::Make(this, trigger);
    node->next = triggerNode;
    triggerNode = node;
}

void EngineCell::removeTrigger(ICellTrigger* trigger) {
    // The walk holds the address of the pointer leading to the node, so the head and a middle node
    // are unlinked alike. It runs to the end and removes repeated registrations of the trigger as
    // well.
    CellTriggerNode** link = &triggerNode;
    while (*link) {
        CellTriggerNode* node = *link;
        if (node->trigger == trigger) {
            *link = node->next;
            node->release();
        } else {
            link = &node->next;
        }
    }
}

void EngineCell::notifyCellTriggers(Field& field) {
    for (CellTriggerNode* node = triggerNode; node;) {
        // Checked before each trigger, because an earlier one may have taken the chip away; the
        // remaining triggers are then not called.
        if (!currentChip)
            return;
        // Read before the call, since the trigger may release its own node through removeTrigger.
        CellTriggerNode* next = node->next;
        node->trigger->onChipArrived(field, *this, *currentChip);
        node = next;
    }
}

void EngineCell::notifyCellCoverTriggers(Field& field, Cover* cover) {
    if (!cover)
        return;
    for (CellTriggerNode* node = triggerNode; node;) {
        CellTriggerNode* next = node->next;
        node->trigger->onCoverArrived(field, *this, *cover);
        node = next;
    }
}

int32_t EngineCell::countGoals(Field&, IGoalCounter& counter, const FieldFrame& frame) {
    int32_t sum = counter.countGoalsInCell(*this);
    for (Cover* c = covers.top; c; c = c->next)
        sum += counter.countGoalsCover(c);
    // Goals count the chip physically here, whereas countForGenerator counts the owned one; for a
    // chip in mid-fall these can be different cells.
    if (currentChip)
        sum += counter.countGoalsChip(currentChip);
    for (Tile* t = tiles.top; t; t = t->next)
        sum += counter.countGoalsTile(t);
    if (fossilLink && fossilLink->isFullyInsideFrame(frame))
        sum += counter.countGoalsFossil(fossilLink);
    return sum;
}

int32_t EngineCell::countForGenerator(const SpecialGeneratorType& t) const {
    int32_t sum = incomingChip ? incomingChip->countForGenerator(t) : 0;
    for (Tile* tile = tiles.top; tile; tile = tile->next)
        sum += tile->countForGenerator(t);
    return sum;
}

// The higher randomOrder sorts first, then the higher row, then the higher column. Orders 7 and 3
// give -1; with equal orders, rows 2 and 5 give 1. A full tie gives -1.
int32_t EngineCell::compareSemirandom(const EngineCell& other) const {
    if (randomOrder != other.randomOrder)
        return randomOrder > other.randomOrder ? -1 : 1;
    if (row != other.row)
        return row > other.row ? -1 : 1;
    if (column != other.column)
        return column > other.column ? -1 : 1;
    return -1;
}

bool EngineCell::hasTag(const CellTag* tag) const {
    for (const CellTag* t : tags) {
        if (t == tag)
            return true;
    }
    return false;
}

bool EngineCell::isMaterial() const {
    return type == &CellType::Normal || type == &CellType::FallAway;
}

void EngineCell::setColorWeight(CellColorWeight* weight) {
    if (weight == colorWeight_)
        return;
    CellColorWeight* old = colorWeight_;
    colorWeight_ = weight;
    // The new weights get their reference, and colorWeight_ already points at them, before the old
    // ones lose theirs. Passing null only gives the old reference back, as dispose does.
    if (weight)
        weight->addRef();
    if (old)
        old->removeRef();
}

bool EngineCell::isBlocked(Field&) const {
    return CellIsBlocked(*this);
}

bool EngineCell::isSubchipBlocked(Field&) const {
    return disabled || type == &CellType::Blocked || covers.isAnyBlocker() ||
           (currentChip && currentChip->doesHoldSubchip());
}

bool EngineCell::isReadyToAcceptChip(Field&) const {
    return CellIsReadyToAcceptChip(*this);
}

bool EngineCell::isReadyToSendChip(Field&) const {
    return CellIsReadyToSendChip(*this);
}

bool EngineCell::isChipFallingInto() const {
    return incomingChip && incomingChip->isFalling();
}

bool EngineCell::canMatch(Field& field) const {
    if (!covers.canAccessThroughAll(field))
        return false;
    if (!covers.canMatchThroughAll(field, NeutralMatchHit()))
        return false;
    // An arriving chip is not current yet and cannot match, nor can a chip without a colour.
    return currentChip && currentChip->getColor() && currentChip->canMatch();
}

bool EngineCell::canSwap(Field& field) const {
    // Most cells have no cover: the stack's walks are skipped for them.
    const bool coverStops = covers.hasAny() && (covers.isHoldingChip() || covers.isAnyBlocker() ||
                                                !covers.canAccessThroughAll(field));
    if (coverStops || isLocked())
        return false;
    if (currentChip)
        return currentChip->canSwap() && !currentChip->isFalling();
    // An empty cell can take part in a swap only if no chip is on its way into it.
    return incomingChip == nullptr;
}

bool EngineCell::canReshuffle(Field& field, bool weak) const {
    if (!covers.canTakeChip(field))
        return false;
    return currentChip && currentChip->canReshuffle(weak);
}

bool EngineCell::willBeReadyToSpawnBonus(Field& field, int32_t timeFromNow) const {
    if (isBlocked(field) || !covers.canAccessThroughAll(field))
        return false;
    if (!currentChip && !incomingChip)
        return true;
    // With timestamp 200 and timeFromNow 50, the owned chip must decay before 250. A cell whose
    // chip is only on its way out has no owned chip and is not ready yet.
    return incomingChip && incomingChip->willDecayBefore(field.engine().timestamp() + timeFromNow);
}

bool EngineCell::willRespondToNearMatch(Field& field, const EngineColor* color) const {
    if (covers.willRespondToNearMatch(field, color))
        return true;
    if (!covers.canAccessThroughAll(field))
        return false;
    return currentChip && currentChip->willRespondToNearMatch(color);
}

bool EngineCell::willRespondToSuperchargeSplash(Field& field, int32_t colorMask) const {
    if (covers.willRespondToSuperchargeSplash(field))
        return true;
    if (!covers.canAccessThroughAll(field))
        return false;
    return currentChip && currentChip->willRespondToSuperchargeSplash(colorMask);
}

bool EngineCell::willAcceptHit(Field& field, const HitSource& hitSource) const {
    if (covers.willAcceptHit(field, hitSource))
        return true;
    if (!covers.willHitPassThrough(field))
        return false;
    if (currentChip)
        return currentChip->willAcceptHit(field, hitSource);
    // Unlike most chip queries here, an empty cell says yes once its covers let the hit through.
    return true;
}

bool EngineCell::willAcceptJam(Field&) const {
    if (!covers.isTransparentForJam())
        return false;
    if (currentChip && !currentChip->isTransparentForJam())
        return false;
    for (Tile* t = tiles.top; t; t = t->next) {
        if (!t->willAcceptJam())
            return false;
    }
    return true;
}

bool EngineCell::isJamSource(Field& field) const {
    if (!covers.isTransparentForJam())
        return false;
    if (currentChip && currentChip->isBadGuy())
        return false;
    for (Tile* t = tiles.top; t; t = t->next) {
        // Tested before transparency, so the topmost jam tile counts whatever it lets through,
        // while one below a tile that stops the walk does not.
        if (t->isJamTile())
            return true;
        if (!t->isTransparentForJam() || !t->canActThrough(field))
            return false;
    }
    return false;
}

bool EngineCell::isEnergycubeSource(Field& field) const {
    if (!covers.isTransparentForJam())
        return false;
    if (currentChip && currentChip->isBadGuy())
        return false;
    for (Tile* t = tiles.top; t; t = t->next) {
        if (!t->isTransparentForJam() || !t->canActThrough(field))
            return false;
    }
    // The subchip lies below the whole tile stack, so the walk above must have passed each tile.
    return subchip && subchip->isEnergycube();
}

bool EngineCell::isCoveringFossil(Field& field) const {
    if (covers.hasAny())
        return true;
    if (currentChip && currentChip->isCoveringFossil(field))
        return true;
    for (Tile* t = tiles.top; t; t = t->next) {
        if (t->isCoveringFossil(field))
            return true;
    }
    return false;
}

// Only covers above the target matter, so the walk stops there. A target that is null or not in
// this stack makes it search all covers.
bool EngineCell::hasIndestructibleCoverOnTop(const Cover* targetCover) const {
    for (Cover* c = covers.top; c; c = c->next) {
        if (c == targetCover)
            return false;
        if (c->isIndestructibleOnTop())
            return true;
    }
    return false;
}

int32_t EngineCell::willAcceptChocolate(Field& field) const {
    if (!field.startingFrame.contains(row, column))
        return CHOCOLATE_REJECT;
    if (!currentChip && !field.growsIntoEmptyCell())
        return CHOCOLATE_REJECT;
    if (covers.hasAny() || isBlocked(field))
        return CHOCOLATE_REJECT;
    // The weakest answer wins, which relies on the order reject 0, low priority 1, accept 2: a
    // chip answering 2 over a tile answering 1 gives 1. An empty cell starts from the highest
    // value and leaves the decision to its tiles.
    int32_t result = currentChip ? currentChip->willAcceptChocolate() : CHOCOLATE_ACCEPT;
    for (Tile* t = tiles.top; t; t = t->next) {
        const int32_t v = t->willAcceptChocolate();
        if (v < result)
            result = v;
    }
    return result;
}

int32_t EngineCell::willAcceptGumTile(Field& field) const {
    if (!field.startingFrame.contains(row, column) || covers.doesAnyBlockGum(field))
        return GUM_REJECT;
    if (currentChip && currentChip->doesBlockGum(field))
        return GUM_REJECT;
    // The early stop relies on the stack being sorted by rising layer from the top: once a tile
    // lies beyond the gum layer, no gum tile can follow.
    for (Tile* t = tiles.top; t && t->getLayer() <= Tile::LayerGum; t = t->next) {
        if (t->getLayer() == Tile::LayerGum)
            return GUM_REJECT;
    }
    return GUM_ACCEPT;
}

int32_t EngineCell::willAcceptGrass(Field& field) const {
    if (!field.startingFrame.contains(row, column) || covers.doesAnyBlockGrass(field))
        return GRASS_REJECT;
    if (currentChip && currentChip->doesBlockGrass(field))
        return GRASS_REJECT;
    // The same sorted walk as for gum, ended at the grass layer; tiles of lower layer numbers do
    // not prevent grass.
    for (Tile* t = tiles.top; t && t->getLayer() <= Tile::LayerGrass; t = t->next) {
        if (t->getLayer() == Tile::LayerGrass)
            return GRASS_REJECT;
    }
    return GRASS_ACCEPT;
}

}  // namespace match3
