/*
 * Runs the hits, timers and saved state of three two-by-two covers, each of which acts as one
 * object although it is made of several pieces. A hit is checked for protection and destruction,
 * its tag is spread over the pieces, and then one berry, door, book or ball changes, with listener
 * and goal events to match. After the last berry the boomberry queues ticks that lead to its blast
 * and removal, while the bookshelf and the ice cream start their destruction directly from the
 * hit.
 */
#include "match3/engine/field/cover/TwoByTwoCollectors.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/NukePattern.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

namespace {

bool refused(const Cover& piece, Field& field, const HitSource& hitSource) {
    return piece.isProtectedAt(field.engine().timestamp(), hitSource) || piece.isDestroyed();
}

// Tag 0 is never recorded, so a source that hits each cell separately leaves no mark on the
// object.
int32_t objectTag(const HitSource& hitSource) {
    return (hitSource.flags & HitSource::FLAG_SEPARATE_MULTIHIT) ? 0 : hitSource.tag;
}

}  // namespace

// processTick compares these ids by address, so ticks must be queued with these very objects and
// not with copies.
const CoverEventID CoverBoomberryPiece::ExplodeID{"explode"};
const CoverEventID CoverBoomberryPiece::WaveID{"wave"};
const CoverEventID CoverBoomberryPiece::DestroyBeginID{"destroy-begin"};

CoverBoomberryPiece* CoverBoomberryPiece::Make(Field& field, int32_t piece, int32_t numActives) {
    CoverBoomberryPiece* cover = Take();
    cover->initializeCover(field);
    cover->piece = piece;
    cover->numActives = numActives;
    cover->exploding = false;
    return cover;
}

void CoverBoomberryPiece::save(kestrel::IStore& store) const {
    store.storeInt("piece", piece);
    store.storeInt("numActives", numActives);
}

bool CoverBoomberryPiece::doHit(Field& field, const HitSource& hitSource) {
    if (refused(*this, field, hitSource) || exploding)
        return false;
    // Another boomberry's blast (separate and boomberry flags) tags the whole object.
    const bool separate = (hitSource.flags & HitSource::FLAG_SEPARATE_MULTIHIT) &&
                          !(hitSource.flags & HitSource::FLAG_BOOMBERRY);
    // The tag is spread before the count is checked, so an object with all its berries lit still
    // takes the tag though it refuses the hit.
    tagAll(field, separate ? 0 : hitSource.tag);
    if (numActives >= Berries)
        return false;
    ++numActives;
    field.goalWatcher().raiseCoverEvent(GoalEventType::BoomberryActivated, this);
    field.listener().onCoverBoomberryLevelDestroyed(this);
    field.goalWatcher().raiseCoverEvent(GoalEventType::CoverLayerDestroyed, this);
    if (numActives == Berries) {
        // All three delays count from the same moment, the last berry, so the order of the phases
        // rests on the constants and not on one tick queuing the next.
        const EngineConstants& k = field.constants();
        const int32_t now = field.engine().timestamp();
        field.listener().onBoomberryLastBerryActivated(this);
        queueTick(field, now + k.BoomberryExplodeDelay, ExplodeID);
        queueTick(field, now + k.BoomberryWaveDelay, WaveID);
        queueTick(field, now + k.BoomberryDestroyDelay, DestroyBeginID);
    }
    return true;
}

void CoverBoomberryPiece::processTick(int32_t timestamp, Field& field, const CoverEventID& id) {
    if (&id == &ExplodeID) {
        std::vector<Cover*> pieces;
        enumerate_pieces(field, pieces);
        // The flag goes on every piece, since doHit tests it on the piece it is called for.
        for (Cover* piece : pieces)
            static_cast<CoverBoomberryPiece*>(piece)->exploding = true;
        field.listener().onCoverBoomberryBeginExploding(this);
    } else if (&id == &WaveID) {
        wave(field);
    } else if (&id == &DestroyBeginID) {
        destroyAll(field, field.constants().BoomberryDestroyTime);
    } else {
        Cover::processTick(timestamp, field, id);
    }
}

void CoverBoomberryPiece::wave(Field& field) {
    if (!cell)
        return;
    const EngineConstants& k = field.constants();
    // In the default bonus mode the blast counts as separate hits, otherwise as nuclear. The
    // boomberry flag is added in both cases, and doHit uses it to tag another boomberry as a
    // whole.
    int32_t flags = field.engine().getBonusMode() == BonusMode::Default
                        ? HitSource::FLAG_SEPARATE_MULTIHIT
                        : HitSource::FLAG_NUCLEAR;
    flags |= HitSource::FLAG_BOOMBERRY;
    std::vector<Cover*> pieces;
    enumerate_pieces(field, pieces);
    // The flags of the pieces' cells are joined, so a flag found on one cell applies to the whole
    // blast.
    for (Cover* piece : pieces) {
        if (piece->cell)
            flags |= field.getCellSourcedHitFlags(*piece->cell);
    }
    BombTrigger* explosion = BombTrigger::Make(cell, 0, &k.Boomberry->topLeft, field.makeNextTag(),
                                               flags, HitSource::ID_NUKE);
    field.lockUltimate(k.OmniOmniPropagationTime + k.OmniOmniUnlockDelay +
                       k.OmniOmniUltimateUnlockDelay);
    field.listener().onBoomberryExplosion(this, explosion);
    field.addTrigger(explosion);
}

CoverBookshelfPiece* CoverBookshelfPiece::Make(Field& field, int32_t piece, int32_t books,
                                               bool closed) {
    CoverBookshelfPiece* cover = Take();
    cover->initializeCover(field);
    cover->piece = piece;
    cover->books = books;
    cover->closed = closed;
    return cover;
}

void CoverBookshelfPiece::save(kestrel::IStore& store) const {
    store.storeInt("piece", piece);
    store.storeInt("books", books);
    store.storeBoolean("closed", closed);
}

// A closed shelf with three books takes four accepted hits: the first opens the door and costs no
// book, the next three take a book each, and the last of them starts the destruction.
bool CoverBookshelfPiece::doHit(Field& field, const HitSource& hitSource) {
    if (refused(*this, field, hitSource))
        return false;
    tagAll(field, objectTag(hitSource));
    if (closed) {
        closed = false;
        field.listener().onCoverBookshelfDoorDestroyed(this);
        // The protection keeps hits that follow closely from reaching the books behind the door
        // just opened.
        protectAll(field, field.constants().BookshelfDoorProtectTime);
        return true;
    }
    if (books != 0) {
        --books;
        field.listener().onCoverBookshelfLevelDestroyed(this);
        field.goalWatcher().raiseCoverEvent(GoalEventType::CoverLayerDestroyed, this);
        if (books == 0)
            destroyAll(field, field.constants().BookshelfDestroyTime);
    }
    return true;
}

// Row and column are offsets of 0 or 1 from the main piece and pack into one number: row 1, column
// 0 gives 1, and row 0, column 1 gives 2.
CoverIceCreamPiece* CoverIceCreamPiece::Make(Field& field, int32_t row, int32_t column,
                                             EngineColor* color, bool closed) {
    CoverIceCreamPiece* cover = Take();
    cover->initializeCover(field);
    cover->piece = row + 2 * column;
    cover->color = color;
    cover->closed = closed;
    return cover;
}

// Undoes the packing of Make: piece 2 gives row 0 and column 1. The defaults mirror save, which
// leaves out the colour of a piece with no ball and a closed flag that is false.
CoverIceCreamPiece* CoverIceCreamPiece::Read(Field& field, kestrel::IRead& archive) {
    const int32_t piece = archive.readInt("piece", 0);
    const bool closed = archive.readBoolean("closed", false);
    const int32_t color = archive.readInt("color", -1);
    return Make(field, piece % 2, piece / 2, color < 0 ? nullptr : field.colorSet().atIndex(color),
                closed);
}

void CoverIceCreamPiece::save(kestrel::IStore& store) const {
    store.storeInt("piece", piece);
    if (color)
        store.storeInt("color", color->index);
    if (closed)
        store.storeBoolean("closed", true);
}

// Has to run on the main piece, because the walk starts from this piece's cell. One closed piece
// and four balls count as 5 levels.
int32_t CoverIceCreamPiece::levelsLeft(Field& field) const {
    std::vector<Cover*> pieces;
    MultiPieceBlock::Pieces(field, *this, 0, pieces);
    int32_t levels = 0;
    for (Cover* piece : pieces) {
        const auto* cream = static_cast<const CoverIceCreamPiece*>(piece);
        levels += (cream->closed ? 1 : 0) + (cream->color ? 1 : 0);
    }
    return levels;
}

const EngineColor* CoverIceCreamPiece::getBallColor(Field& field, int32_t row,
                                                    int32_t column) const {
    CoverIceCreamPiece* main = mainPiece(field);
    if (!main || !main->cell)
        return nullptr;
    EngineCell* at = field.getAnyCell(main->cell->row + row, main->cell->column + column);
    const auto* piece =
        at ? dynamic_cast<const CoverIceCreamPiece*>(at->covers.find(Layer)) : nullptr;
    return piece ? piece->color : nullptr;
}

// Picks the piece that takes the hit, which need not be the one that was struck. A closed main
// piece takes the hit whatever its source; once it is open only unprotected balls compete, and
// matches and supercharge splashes also need a colour in common with the ball.
CoverIceCreamPiece* CoverIceCreamPiece::findTarget(Field& field, CoverIceCreamPiece& main,
                                                   const EngineCell& hitCell,
                                                   const HitSource& hitSource) {
    if (main.closed)
        return &main;
    const bool byColor = hitSource.sourceId == HitSource::ID_MATCH ||
                         hitSource.sourceId == HitSource::ID_SWAP_MATCH ||
                         hitSource.sourceId == HitSource::ID_SUPERCHARGE_SPLASH;
    const EngineCell& from = hitSource.origin ? *hitSource.origin : hitCell;
    const int32_t now = field.engine().timestamp();
    std::vector<Cover*> pieces;
    MultiPieceBlock::Pieces(field, main, 0, pieces);
    CoverIceCreamPiece* target = nullptr;
    int32_t best = 0;
    int32_t ties = 0;
    for (Cover* piece : pieces) {
        auto* cream = static_cast<CoverIceCreamPiece*>(piece);
        if (!cream->color || cream->isProtectedAt(now, hitSource) ||
            (byColor && (hitSource.colorMask & cream->color->colorMask) == 0))
            continue;
        // Distance is the larger of the two offsets: from (3, 5), a ball at (4, 6) is 1 away and
        // one at (4, 7) is 2 away.
        const int32_t distance = std::max(std::abs(cream->cell->row - from.row),
                                          std::abs(cream->cell->column - from.column));
        if (!target || distance < best) {
            target = cream;
            best = distance;
            ties = 1;
        } else if (distance == best && field.engine().rng().nextInt(ties + 1) == 0) {
            target = cream;
            ++ties;
        }
    }
    return target;
}

bool CoverIceCreamPiece::applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) {
    Field& field = hitQueue.field();
    CoverIceCreamPiece* main = mainPiece(field);
    if (!main)
        return false;
    CoverIceCreamPiece* target = findTarget(field, *main, cell, hitSource);
    // The target can still refuse in doHit, as findTarget returns a closed main piece without
    // testing its protection.
    return target && target->doHit(field, hitSource);
}

bool CoverIceCreamPiece::doHit(Field& field, const HitSource& hitSource) {
    CoverIceCreamPiece* main = mainPiece(field);
    if (!main || refused(*this, field, hitSource))
        return false;
    if (!(hitSource.flags & HitSource::FLAG_SEPARATE_MULTIHIT))
        MultiPieceBlock::TagAll(field, *main, 0, hitSource.tag);
    if (closed) {
        closed = false;
        field.listener().onCoverIceCreamDoorDestroyed(this);
        field.goalWatcher().raiseCoverEvent(GoalEventType::CoverLayerDestroyed, this);
        // An opened box that holds no balls is destroyed here, since no later hit would find a
        // target in it.
        destroyCheck(field, *main);
        main->protectAll(field, field.constants().IceCreamDoorProtectTime);
        return true;
    }
    if (!color)
        return false;
    // The ball is cleared before destroyCheck, which would otherwise count it as present and leave
    // the empty block standing.
    color = nullptr;
    field.listener().onCoverIceCreamBallDestroyed(this);
    field.goalWatcher().raiseCoverEvent(GoalEventType::CoverLayerDestroyed, this);
    field.goalWatcher().raiseCoverEvent(GoalEventType::IceCreamBallCollected, this);
    destroyCheck(field, *main);
    return true;
}

// One remaining ball stops the destruction. The goal event is raised once for the whole block, on
// the piece whose hit emptied it, and not for each piece.
void CoverIceCreamPiece::destroyCheck(Field& field, CoverIceCreamPiece& main) {
    std::vector<Cover*> pieces;
    MultiPieceBlock::Pieces(field, main, 0, pieces);
    for (Cover* piece : pieces) {
        if (static_cast<CoverIceCreamPiece*>(piece)->color)
            return;
    }
    field.goalWatcher().raiseCoverEvent(GoalEventType::CoverDestroyed, this);
    MultiPieceBlock::DestroyAll(field, main, 0, field.constants().IceCreamDestroyTime);
}

}  // namespace match3
