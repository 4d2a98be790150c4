/*
 * Takes hits for four two-by-two covers and turns them into counter drops, listener calls, goal
 * events and the destruction of the block. TwoByTwoPiece::applyHit calls doHit on the main piece,
 * where the refusal test comes first, then the tagging of the pieces, then the counter. Two kinds
 * also act outside a hit: the bush queues an event and finishes in processTick, and the blooplet
 * box is armed in onPreMove and regrows in sleep.
 */
#include "match3/engine/field/cover/TwoByTwoCovers.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/growth/Growables.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/goal/TaskManager.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

namespace {

// Asked before any tag or counter changes, so a refused hit leaves the object as it was.
bool refusedByMain(const Cover& main, Field& field, const HitSource& hitSource) {
    return main.isProtectedAt(field.engine().timestamp(), hitSource) || main.isDestroyed();
}

// The tag of a hit once for the whole object, except for hits meant to reach every piece.
int32_t objectTag(const HitSource& hitSource) {
    return (hitSource.flags & HitSource::FLAG_SEPARATE_MULTIHIT) ? 0 : hitSource.tag;
}

}  // namespace

const CoverEventID CoverBushPiece::ConvertID{"bush_convert"};

CoverDucksPiece* CoverDucksPiece::Make(Field& field, int32_t piece, int32_t maxDucks,
                                       int32_t ducks) {
    // Covers go back to a pool on dispose, so each field is set here; one left out could carry
    // over from an earlier pond.
    CoverDucksPiece* cover = Take();
    cover->initializeCover(field);
    cover->piece = piece;
    cover->maxDucks = maxDucks;
    cover->ducks = ducks;
    return cover;
}

void CoverDucksPiece::save(kestrel::IStore& store) const {
    store.storeInt("piece", piece);
    store.storeInt("ducks", ducks);
    store.storeInt("max", maxDucks);
}

bool CoverDucksPiece::doHit(Field& field, const HitSource& hitSource) {
    if (refusedByMain(*this, field, hitSource))
        return false;
    // Tagging comes before the counter test, so a hit on a pond already at 0 still marks the
    // pieces but reports false. With 2 ducks, the first hit leaves 1; the second leaves 0 and
    // destroys the block.
    tagAll(field, objectTag(hitSource));
    if (ducks <= 0)
        return false;
    --ducks;
    field.listener().onCoverDucksLevelDestroyed(this);
    field.goalWatcher().raiseCoverEvent(GoalEventType::CoverLayerDestroyed, this);
    if (ducks == 0)
        destroyAll(field, field.constants().DucksDestroyTime);
    return true;
}

CoverCagePiece* CoverCagePiece::Make(Field& field, int32_t piece, int32_t level) {
    CoverCagePiece* cover = Take();
    cover->initializeCover(field);
    cover->piece = piece;
    cover->level = level;
    return cover;
}

void CoverCagePiece::save(kestrel::IStore& store) const {
    store.storeInt("piece", piece);
    store.storeInt("level", level);
}

bool CoverCagePiece::doHit(Field& field, const HitSource& hitSource) {
    if (refusedByMain(*this, field, hitSource))
        return false;
    // A cage takes one level per tag whatever the hit's flags.
    tagAll(field, hitSource.tag);
    if (level <= 0)
        return false;
    --level;
    field.listener().onCoverCageLevelDestroyed(this);
    field.goalWatcher().raiseCoverEvent(GoalEventType::CoverLayerDestroyed, this);
    // The last level raises two goal events: CoverLayerDestroyed above for the level, then
    // CoverDestroyed for the cage, both before destroyAll.
    if (level == 0) {
        field.goalWatcher().raiseCoverEvent(GoalEventType::CoverDestroyed, this);
        destroyAll(field, field.constants().CageDestroyTime);
    }
    return true;
}

CoverBushPiece* CoverBushPiece::Make(Field& field, int32_t piece, int32_t level) {
    CoverBushPiece* cover = Take();
    cover->initializeCover(field);
    cover->piece = piece;
    cover->level = level;
    // A pooled bush may have been given back while converting; a leftover true would make doHit
    // turn away every hit.
    cover->converting = false;
    return cover;
}

CoverBushPiece* CoverBushPiece::Read(Field& field, kestrel::IRead& archive) {
    const int32_t piece = archive.readInt("piece", 0);
    const int32_t level = archive.readInt("level", 0);
    return Make(field, piece, level);
}

void CoverBushPiece::save(kestrel::IStore& store) const {
    store.storeInt("piece", piece);
    store.storeInt("level", level);
}

bool CoverBushPiece::doHit(Field& field, const HitSource& hitSource) {
    if (converting || refusedByMain(*this, field, hitSource))
        return false;
    tagAll(field, objectTag(hitSource));
    // A bush at 0 still stands: from level 2, two hits bring it to 0 and a third starts the
    // conversion.
    if (level > 0) {
        --level;
        field.listener().onCoverLevelDestroyed(this);
        field.goalWatcher().raiseCoverEvent(GoalEventType::CoverLayerDestroyed, this);
        return true;
    }
    // Set at once, so hits arriving before the tick are refused and the event is queued only once.
    converting = true;
    queueTick(field, field.engine().timestamp() + 1, ConvertID);
    return true;
}

void CoverBushPiece::processTick(int32_t timestamp, Field& field, const CoverEventID& id) {
    // Ids are told apart by address, not by text, so the event must carry ConvertID itself.
    if (&id != &ConvertID) {
        Cover::processTick(timestamp, field, id);
        return;
    }
    if (!cell)
        return;
    // The 4x4 square from one row and column before the block to one after it.
    for (int32_t row = cell->row - 1; row <= cell->row + 2; ++row) {
        // For a main piece at row 5, column 3 the square is rows 4 to 7 and columns 2 to 5, the
        // block's own cells included; places without an active cell are skipped.
        for (int32_t column = cell->column - 1; column <= cell->column + 2; ++column) {
            if (EngineCell* target = field.getActiveCell(row, column))
                field.growables().growGrassTile(*target, 1, tagged);
        }
    }
    field.goalWatcher().raiseCoverEvent(GoalEventType::CoverDestroyed, this);
    EngineCell& home = *cell;
    destroyAll(field, field.constants().BushDestroyTime);
    field.invalidateCell(home);
}

CoverBloopletPiece* CoverBloopletPiece::Make(Field& field, int32_t piece, int32_t count) {
    CoverBloopletPiece* cover = Take();
    cover->initializeCover(field);
    cover->piece = piece;
    cover->count = count;
    cover->shouldSleep = false;
    return cover;
}

CoverBloopletPiece* CoverBloopletPiece::Read(Field& field, kestrel::IRead& archive) {
    const int32_t piece = archive.readInt("piece", 0);
    const int32_t count = archive.readInt("count", 0);
    return Make(field, piece, count);
}

void CoverBloopletPiece::save(kestrel::IStore& store) const {
    store.storeInt("piece", piece);
    store.storeInt("count", count);
}

void CoverBloopletPiece::onSyncToField(Field& field) {
    Cover::onSyncToField(field);
    shouldSleep = false;
}

void CoverBloopletPiece::onPreMove(Field& field) {
    Cover::onPreMove(field);
    shouldSleep = cell != nullptr && cell->active;
}

bool CoverBloopletPiece::doHit(Field& field, const HitSource& hitSource) {
    if (refusedByMain(*this, field, hitSource))
        return false;
    tagAll(field, objectTag(hitSource));
    if (count <= 0)
        return false;
    --count;
    // Losing a blooplet disarms the box, so the next sleep adds nothing unless onPreMove arms it
    // again first.
    shouldSleep = false;
    field.listener().onCoverBloopletLevelDestroyed(this);
    field.goalWatcher().raiseCoverEvent(GoalEventType::CoverLayerDestroyed, this);
    if (count == 0) {
        field.goalWatcher().raiseCoverEvent(GoalEventType::CoverDestroyed, this);
        destroyAll(field, field.constants().BloopletDestroyTime);
    }
    return true;
}

void CoverBloopletPiece::sleep(Field& field) {
    // The limit holds for growth only: a box made with 6 keeps 6, while one hit down to 3 can
    // return to 4 and no further. Disarming at the end allows one blooplet per onPreMove.
    if (!isMainPiece() || !shouldSleep || count >= MaxRegrowth)
        return;
    ++count;
    field.taskManager().onCoverGrowsForTask(this);
    field.listener().onCoverBloopletLevelGrowth(this);
    shouldSleep = false;
}

}  // namespace match3
