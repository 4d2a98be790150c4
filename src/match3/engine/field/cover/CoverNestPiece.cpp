/*
 * Runs a two-cell nest as two covers that keep no pointer to each other: the other half is looked
 * up in the neighbouring cell each time, from piece and direction. Hits and level counts use
 * partner, which raises when that half is absent; the board check and the piece list use
 * getOtherPiece and handle null. A bird's return hangs on returnMark, which onPreMove sets, a lost
 * bird clears and wakeUp spends.
 */
#include "match3/engine/field/cover/CoverNestPiece.h"

#include <string>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/tagging/Tagged.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/Direction.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

namespace {

std::string at(const EngineCell& cell) {
    return "row " + std::to_string(cell.row) + ", column " + std::to_string(cell.column);
}

[[noreturn]] void missingPartner(const EngineCell& cell) {
    throw EngineExternalError("nest_missing_partner",
                              "Nest half at " + at(cell) + " has no other half");
}

}  // namespace

CoverNestPiece* CoverNestPiece::Make(Field& field, const Direction* direction, int32_t piece,
                                     int32_t status) {
    CoverNestPiece* half = Take();
    half->initializeCover(field);
    half->direction = direction;
    half->piece = piece;
    half->status = status;
    return half;
}

CoverNestPiece* CoverNestPiece::Read(Field& field, kestrel::IRead& archive) {
    const int32_t piece = archive.readInt("piece", 0);
    const int32_t status = archive.readInt("status", 0);
    const std::optional<std::string> dir = archive.readString("dir", std::nullopt);
    // Checked before Make, so refused data takes no cover from the pool.
    if ((piece != PIECE_FIRST && piece != PIECE_SECOND) || (status != 0 && status != 1)) {
        throw EngineExternalError(
            "invalid_nest", "Nest half saved with piece " + std::to_string(piece) + " and status " +
                                std::to_string(status) + "; both must be 0 or 1");
    }
    return Make(field, dir ? Direction::Find(*dir) : nullptr, piece, status);
}

void CoverNestPiece::CheckPartners(Field& field) {
    for (EngineCell* cell : field.allCells()) {
        // The cast is unchecked: it holds only while nothing but a CoverNestPiece lies on the Nest
        // layer.
        auto* half = static_cast<CoverNestPiece*>(cell->covers.find(CoverLayer::Nest));
        if (half && !half->getOtherPiece(field))
            missingPartner(*cell);
    }
}

void CoverNestPiece::dispose() {
    Cover::dispose();
    direction = nullptr;
    giveBack();
}

int32_t CoverNestPiece::getLayer() const {
    return CoverLayer::Nest;
}

void CoverNestPiece::save(kestrel::IStore& store) const {
    store.storeInt("piece", piece);
    store.storeInt("status", status);
    store.storeStringID("dir", direction ? std::string(direction->id) : std::string());
}

void CoverNestPiece::onAfterAddedToField(Field&) {
    if (!direction) {
        throw EngineExternalError("invalid_nest", "Nest half at " + at(*cell) +
                                                      " has no direction (\"horizontal\" or "
                                                      "\"vertical\")");
    }
}

CoverNestPiece* CoverNestPiece::getOtherPiece(Field& field) const {
    if (!cell || !direction)
        return nullptr;
    // The first half looks forward, the second back. With offsets of row 0 and column 1, a first
    // half at column 4 looks at column 5, and the second half there looks at column 4.
    const int32_t step = piece == PIECE_FIRST ? 1 : -1;
    EngineCell* other = field.getAnyCell(cell->row + step * direction->offsetRow,
                                         cell->column + step * direction->offsetColumn);
    if (!other)
        return nullptr;
    auto* half = static_cast<CoverNestPiece*>(other->covers.find(CoverLayer::Nest));
    // A half of another nest may lie there, so piece and direction must fit too. Directions are
    // compared by address, so both halves must point to the same object.
    if (!half || half->piece == piece || half->direction != direction)
        return nullptr;
    return half;
}

CoverNestPiece& CoverNestPiece::partner(Field& field) const {
    CoverNestPiece* other = getOtherPiece(field);
    if (!other) {
        if (cell)
            missingPartner(*cell);
        throw EngineInternalError("nest half outside a cell has no other half");
    }
    return *other;
}

CoverNestPiece* CoverNestPiece::getMainPiece(Field& field) {
    return piece == PIECE_FIRST ? this : &partner(field);
}

int32_t CoverNestPiece::getBirdStatus(Field& field, int32_t index) {
    return index == piece ? status : partner(field).status;
}

int32_t CoverNestPiece::getLevels(Field& field) const {
    // Two birds give 3, one gives 2 and none gives 1, which is the number of accepted hits still
    // needed to destroy the nest.
    return 1 + status + partner(field).status;
}

void CoverNestPiece::enumerate_pieces(Field& field, std::vector<Cover*>& out) {
    out.push_back(this);
    if (CoverNestPiece* other = getOtherPiece(field))
        out.push_back(other);
}

void CoverNestPiece::onSyncToField(Field& field) {
    Cover::onSyncToField(field);
    returnMark = false;
}

void CoverNestPiece::onPreMove(Field& field) {
    Cover::onPreMove(field);
    // Halves that still have a bird are marked too; wakeUp passes over them by their status.
    returnMark = cell != nullptr && cell->active;
}

// Both marks go, so a loss in either half holds back the whole nest: if one half is already empty
// and the other loses its bird this turn, wakeUp restores neither.
void CoverNestPiece::birdFliesOff(Field& field, CoverNestPiece& half, CoverNestPiece& other) {
    half.status = 0;
    half.returnMark = false;
    other.returnMark = false;
    field.listener().onCoverNestLevelDestroyed(&half);
}

bool CoverNestPiece::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    Field& field = hitQueue.field();
    // Refused before the partner lookup, so a destroyed half does not raise when its other half is
    // gone.
    if (isDestroyed() || isProtectedAt(field.engine().timestamp(), hitSource))
        return false;
    CoverNestPiece& other = partner(field);
    // The tag goes on both halves because they share one count of levels; a source with
    // FLAG_SEPARATE_MULTIHIT leaves it on neither.
    if ((hitSource.flags & HitSource::FLAG_SEPARATE_MULTIHIT) == 0) {
        tagged = Tagged::Add(tagged, hitSource.tag);
        other.tagged = Tagged::Add(other.tagged, hitSource.tag);
    }
    if (status == 1) {
        birdFliesOff(field, *this, other);
    } else if (other.status == 1) {
        birdFliesOff(field, other, *this);
    } else {
        // One goal event goes out for each half, both before either half is destroyed.
        field.goalWatcher().raiseCoverEvent(GoalEventType::CoverDestroyed, this);
        field.goalWatcher().raiseCoverEvent(GoalEventType::CoverDestroyed, &other);
        const int32_t decay = field.constants().NestDestroyTime;
        destroy(field, decay);
        other.destroy(field, decay);
    }
    return true;
}

void CoverNestPiece::wakeUp(Field& field) {
    if (!returnMark || status == 1)
        return;
    // With status kept to 0 or 1, it is 0 here, so the increment cannot pass 1.
    ++status;
    field.listener().onCoverNestLevelRestored(this);
    returnMark = false;
}

}  // namespace match3
