/*
 * Pieces of one snake are gathered into a shared Snake object the first time one of them needs it,
 * by walking the board from tail to head. Each hit then adds one stripe to the chain, not
 * necessarily to the piece that was struck, and once all pieces are full the whole chain activates
 * together. Every piece runs its own two ticks, the second of which fires arrows and destroys it.
 * The Snake lives as long as a piece is linked to it and returns to its pool with the last one.
 */
#include "match3/engine/field/cover/CoverSnakePiece.h"

#include <algorithm>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/Match3EnginePreset.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/tagging/Tagged.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

const CoverEventID CoverSnakePiece::ActivateID{"activate"};
const CoverEventID CoverSnakePiece::ExplodeID{"explode"};

// A pooled snake still holds the values of its last use. It starts with no links, so the caller
// must link at least one piece, or unlink will never give it back.
Snake* Snake::Make() {
    Snake* snake = kestrel::FreeList<Snake>::Shared().Take();
    snake->links = 0;
    snake->stripes = 0;
    snake->tag = 0;
    snake->pieces.clear();
    return snake;
}

// Appends at the end, so getSnake has to link from tail to head for the list to follow the body.
void Snake::link(CoverSnakePiece* piece) {
    ++links;
    pieces.push_back(piece);
    stripes += piece->stripes;
    piece->snake = this;
}

// Must run while the piece still has its stripes, since they are subtracted from the chain's
// total.
void Snake::unlink(CoverSnakePiece* piece) {
    // A piece that leaves before the others (removed by a wave or replaced by growth) takes
    // its place and stripes along, so the chain never reaches a disposed piece.
    auto it = std::find(pieces.begin(), pieces.end(), piece);
    if (it != pieces.end()) {
        pieces.erase(it);
        stripes -= piece->stripes;
    }
    piece->snake = nullptr;
    // When the count reaches zero the snake goes back to the pool, so a caller must not use it
    // after unlinking the last piece.
    if (--links > 0)
        return;
    pieces.clear();
    kestrel::FreeList<Snake>::Shared().Give(this);
}

void Snake::apply_tag(int32_t value) {
    for (CoverSnakePiece* piece : pieces)
        piece->tagged = Tagged::Add(piece->tagged, value);
}

// Hits left until activation, as each piece takes two stripes: three pieces with 2, 1 and 0
// stripes give 6 - 3 = 3.
int32_t Snake::getLevels() const {
    return 2 * static_cast<int32_t>(pieces.size()) - stripes;
}

int32_t Snake::get_tag(Field& field) {
    // Zero means no tag drawn yet. The first piece to ask draws one and the others get the same,
    // so all arrows of a snake share it.
    if (tag == 0)
        tag = field.makeNextTag();
    return tag;
}

// Adds one stripe per call, to the first piece from the tail that has fewer than two. Stripes of
// 2, 1, 0 become 2, 2, 0, then 2, 2, 1, and the call that makes them 2, 2, 2 activates the chain.
void Snake::lightUp(Field& field) {
    for (CoverSnakePiece* piece : pieces) {
        if (piece->stripes < 2) {
            ++piece->stripes;
            field.listener().onSnakeLightsUp(piece, this);
            // The piece and the total must grow together, or getLevels would no longer match the
            // pieces. The listener hears of the new stripe before the total includes it.
            ++stripes;
            break;
        }
    }
    if (getLevels() > 0 || pieces.empty())
        return;
    // All pieces are activated before the listener and the goals hear of it, so both find the
    // whole chain in that state.
    for (CoverSnakePiece* piece : pieces)
        piece->activate(field);
    field.listener().onSnakeActivated(this);
    field.goalWatcher().raiseCoverEvent(GoalEventType::SnakeActivated, pieces.front());
}

CoverSnakePiece* CoverSnakePiece::Make(Field& field, int32_t type, bool mirror, bool flip,
                                       const Direction& direction, int32_t stripes) {
    // An unknown type is refused, while stripes out of range are only clamped: a saved 5 becomes 2
    // and -1 becomes 0.
    if (type < TYPE_TAIL || type > TYPE_HEAD)
        throw EngineExternalError("invalid_snake_type",
                                  "snake piece type " + std::to_string(type) + " is not 0 to 2");
    CoverSnakePiece* piece = Take();
    piece->initializeCover(field);
    piece->type = type;
    piece->mirror = mirror;
    piece->flip = flip;
    piece->direction = &direction;
    piece->stripes = std::clamp(stripes, 0, 2);
    piece->activated = false;
    piece->exploding = false;
    // The chain is not saved or set here; getSnake finds it once the neighbours are on the board.
    piece->snake = nullptr;
    return piece;
}

CoverSnakePiece* CoverSnakePiece::Read(Field& field, kestrel::IRead& archive) {
    const int32_t type = archive.readInt("type", 0);
    const bool mirror = archive.readBoolean("mirror", false);
    const bool flip = archive.readBoolean("flip", false);
    const std::optional<std::string> dir = archive.readString("dir", std::nullopt);
    const Direction* direction = dir ? Direction::Find(*dir) : nullptr;
    // The direction has no default, unlike the other keys. A missing one and an unknown one raise
    // the same code with different messages.
    if (!direction)
        throw EngineExternalError(
            "invalid_snake_dir",
            dir ? "snake piece direction '" + *dir + "' is neither horizontal nor vertical"
                : std::string("snake piece without a direction"));
    return Make(field, type, mirror, flip, *direction, archive.readInt("stripes", 0));
}

void CoverSnakePiece::dispose() {
    Cover::dispose();
    // The piece leaves its chain before it returns to the pool, so the snake never lists a piece
    // that is already in use elsewhere.
    if (snake)
        snake->unlink(this);
    direction = nullptr;
    giveBack();
}

int32_t CoverSnakePiece::getLayer() const {
    return CoverLayer::Snake;
}

void CoverSnakePiece::save(kestrel::IStore& store) const {
    store.storeInt("type", type);
    store.storeBoolean("mirror", mirror);
    store.storeBoolean("flip", flip);
    store.storeStringID("dir", direction->id);
    store.storeInt("stripes", stripes);
}

bool CoverSnakePiece::sameChain(const CoverSnakePiece& other) const {
    // Neighbours that differ in one of these belong to different snakes, even when they touch.
    // Directions are compared by address.
    return other.mirror == mirror && other.flip == flip && other.direction == direction;
}

CoverSnakePiece* CoverSnakePiece::pieceAt(Field& field, const EngineCell& from,
                                          int32_t steps) const {
    // Positive steps lead towards the head. A mirrored snake runs against its direction's offsets,
    // so one step forward becomes -1 there and one step back becomes +1.
    const int32_t sense = mirror ? -steps : steps;
    EngineCell* cell = field.getAnyCell(from.row + direction->offsetRow * sense,
                                        from.column + direction->offsetColumn * sense);
    return cell ? dynamic_cast<CoverSnakePiece*>(cell->covers.find(CoverLayer::Snake)) : nullptr;
}

// Returns the piece's chain and builds it on the first call. Asked on the middle of tail, body,
// head, it first steps back to the tail and then links all three in order. Later calls return the
// stored chain, so pieces placed afterwards do not join it.
Snake& CoverSnakePiece::getSnake(Field& field) {
    if (snake)
        return *snake;
    Snake* chain = Snake::Make();
    CoverSnakePiece* start = this;
    while (start->type != TYPE_TAIL && start->cell) {
        CoverSnakePiece* back = pieceAt(field, *start->cell, -1);
        // A head met while going back is the end of another snake lying behind this one, so the
        // walk stops before it.
        if (!back || back->type == TYPE_HEAD || !sameChain(*back) || back->snake)
            break;
        start = back;
    }
    // Each step moves one cell along the row or column, so both walks end at the board's
    // edge at the latest. A piece already in another chain stays there.
    for (CoverSnakePiece* piece = start;;) {
        chain->link(piece);
        // The current piece is linked before this test, so a chain holds at least one piece, even
        // when that piece is a head or lies in no cell.
        if (piece->type == TYPE_HEAD || !piece->cell)
            break;
        CoverSnakePiece* next = pieceAt(field, *piece->cell, 1);
        // A tail met while going forward starts the next snake, just as a head ends the walk back.
        if (!next || next->type == TYPE_TAIL || !sameChain(*next) || next->snake)
            break;
        piece = next;
    }
    return *chain;
}

int32_t CoverSnakePiece::getLevels(Field& field) const {
    // The const is cast away because asking for the levels may build the chain and write to its
    // pieces.
    return const_cast<CoverSnakePiece*>(this)->getSnake(field).getLevels();
}

void CoverSnakePiece::enumerate_pieces(Field& field, std::vector<Cover*>& out) {
    for (CoverSnakePiece* piece : getSnake(field).pieces)
        out.push_back(piece);
}

bool CoverSnakePiece::willAcceptHit(Field& field, const HitSource& hitSource) const {
    return !activated && Cover::willAcceptHit(field, hitSource);
}

void CoverSnakePiece::preHit(HitQueue& hitQueue, EngineCell&, HitSource&) {
    const Match3EnginePreset* preset = hitQueue.engine().preset();
    if (!preset || !preset->consumeArrows())
        return;
    // Besides a living piece, one destroyed at this very timestamp still uses up the arrow, so
    // arrows arriving together with the destroying one are consumed as well.
    if (!isDestroyed() || getDestroyTimestamp() == hitQueue.engine().timestamp())
        hitQueue.resolveHitConsume();
}

bool CoverSnakePiece::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    Field& field = hitQueue.field();
    // Once activated, the piece takes no more hits while it waits for its explosion, so the chain
    // cannot light up beyond full.
    if (activated || isProtectedAt(field.engine().timestamp(), hitSource) || isDestroyed())
        return false;
    Snake& chain = getSnake(field);
    // The whole chain is tagged unless the hit marks pieces separately; in that case nothing is
    // tagged here.
    if ((hitSource.flags & HitSource::FLAG_SEPARATE_MULTIHIT) == 0)
        chain.apply_tag(hitSource.tag);
    field.listener().onSnakeHit(this, &chain, &hitSource);
    // Comes last because this stripe may activate the chain. The listener has then already been
    // told of the hit that caused it.
    chain.lightUp(field);
    return true;
}

void CoverSnakePiece::onSpreadHitMultipiece(Field& field, HitSource& hitSource) {
    if (hitSource.flags & HitSource::FLAG_SEPARATE_MULTIHIT)
        tagged = Tagged::Add(tagged, hitSource.tag);
    else
        getSnake(field).apply_tag(hitSource.tag);
}

void CoverSnakePiece::activate(Field& field) {
    // Keeps the two ticks from being queued twice.
    if (activated)
        return;
    activated = true;
    const EngineConstants& k = field.constants();
    const int32_t now = field.engine().timestamp();
    // Both times count from now: at 100, with an activate time of 10 and an explode time of 20,
    // the ticks come at 110 and 130.
    queueTick(field, now + k.SnakeActivateTime, ActivateID);
    queueTick(field, now + k.SnakeActivateTime + k.SnakeExplodeTime, ExplodeID);
}

void CoverSnakePiece::processTick(int32_t timestamp, Field& field, const CoverEventID& id) {
    // The chain is looked up again at each tick, since pieces may have left it after the
    // activation.
    if (&id == &ActivateID)
        field.listener().onSnakeExplodes(this, &getSnake(field));
    else if (&id == &ExplodeID)
        explode(field);
    else
        Cover::processTick(timestamp, field, id);
}

void CoverSnakePiece::explode(Field& field) {
    exploding = true;
    // One scratch list for every piece; an explode tick starts no other.
    static std::vector<const Side*> sides;
    sides.clear();
    // Every piece fires to both sides across the snake's axis: up and down for a horizontal one,
    // left and right for a vertical one.
    const bool horizontal = direction == &Direction::Horizontal;
    if (horizontal) {
        sides.push_back(&Side::Top);
        sides.push_back(&Side::Bottom);
    } else {
        sides.push_back(&Side::Left);
        sides.push_back(&Side::Right);
    }
    if (type != TYPE_BODY) {
        // The two ends also fire along the axis, away from the body. An unmirrored horizontal head
        // gives true and fires right, its tail gives false and fires left; mirroring swaps the
        // two.
        const bool outward = (type == TYPE_HEAD) != mirror;
        if (horizontal)
            sides.push_back(outward ? &Side::Right : &Side::Left);
        else
            sides.push_back(outward ? &Side::Bottom : &Side::Top);
    }
    Snake& chain = getSnake(field);
    const int32_t tag = chain.get_tag(field);
    EngineCell* at = cell;
    const int32_t flags = at ? field.getHitFlags(at) : 0;
    // Without an active cell no arrows are made, but the piece is still destroyed below.
    if (at && at->active) {
        for (const Side* side : sides) {
            ArrowTrigger* arrow = ArrowTrigger::Make(at, 0, *side, ArrowTrigger::Snake, tag, true,
                                                     flags, HitSource::ID_SNAKE_ARROW);
            field.listener().onSnakeSpawnsArrow(this, at, arrow);
            field.addTrigger(arrow);
        }
    }
    sides.clear();
    destroy(field, field.constants().SnakeDestroyTime);
}

}  // namespace match3
