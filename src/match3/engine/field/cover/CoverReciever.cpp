/*
 * Watches a cell and its four neighbours for content of one kind, then spreads that content into
 * its own cell after a delay and destroys itself. validateNeighbours does the looking and
 * activates at most once; activate queues a tick whose event ID picks the jam or the energy cube,
 * and processTick carries it out.
 */
#include "match3/engine/field/cover/CoverReciever.h"

#include <string>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

// processTick recognises these by address, so a tick must be queued with these very objects, not
// with copies of the same text.
const CoverEventID CoverReciever::SpreadJamID{"spread_jam"};
const CoverEventID CoverReciever::SpreadEnergyCubeID{"spread_energy_cube"};

CoverReciever* CoverReciever::Make(Field& field, int32_t type) {
    if (type != TYPE_JAM && type != TYPE_ENERGYCUBE) {
        throw EngineExternalError(
            "invalid_reciever_type",
            "receiver type " + std::to_string(type) + " is not 0 (energy cube) or 1 (jam)");
    }
    CoverReciever* receiver = Take();
    receiver->initializeCover(field);
    field.onNeighbourCoverMade();
    receiver->type = type;
    receiver->activated = false;
    return receiver;
}

CoverReciever* CoverReciever::Read(Field& field, kestrel::IRead& archive) {
    return Make(field, archive.readInt("type", 0));
}

void CoverReciever::dispose() {
    Cover::dispose();
    giveBack();
}

int32_t CoverReciever::getLayer() const {
    return CoverLayer::Reciever;
}

void CoverReciever::save(kestrel::IStore& store) const {
    // The activated state is not written here, and Make starts with it false, so a receiver read
    // back has to find its content again.
    store.storeInt("type", type);
}

std::string CoverReciever::getDescription() const {
    return type == TYPE_ENERGYCUBE ? "receiver_energycube" : "receiver_jam";
}

bool CoverReciever::holdsContent(const EngineCell& at, const Cover* below) const {
    if (below)
        return false;
    if (type == TYPE_ENERGYCUBE)
        return at.subchip && at.subchip->isEnergycube();
    // Searched from the top down: jam under a tile that is not transparent for jam does not count,
    // while jam under transparent tiles does.
    for (const Tile* tile = at.tiles.top; tile; tile = tile->next) {
        if (tile->isJamTile())
            return true;
        if (!tile->isTransparentForJam())
            return false;
    }
    return false;
}

void CoverReciever::validateNeighbours(Field& field) {
    // The activated check keeps a second tick from being queued. A receiver under another cover or
    // in a locked cell stays idle.
    if (activated || !cell || cell->covers.top != this || cell->isLocked())
        return;
    // The receiver itself is the top cover here, so the search starts from the cover below it;
    // passing covers.top, as for the neighbours, would make its own cell fail each time.
    bool found = holdsContent(*cell, next);
    for (size_t i = 0; !found && i < NeighbourOffsets.size(); ++i) {
        const EngineCell* neighbour = field.getActiveCell(cell->row + NeighbourOffsets[i][0],
                                                          cell->column + NeighbourOffsets[i][1]);
        found = neighbour && holdsContent(*neighbour, neighbour->covers.top);
    }
    if (found)
        activate(field);
}

void CoverReciever::activate(Field& field) {
    // Set before the tick is due, so jam can already pass through during the delay.
    activated = true;
    queueTick(field, field.engine().timestamp() + field.constants().RecieverSpreadJamDelay,
              type == TYPE_ENERGYCUBE ? SpreadEnergyCubeID : SpreadJamID);
}

void CoverReciever::spreadEnergyCube(Field& field) {
    if (cell)
        field.spreadEnergycube(*cell, true);
}

void CoverReciever::processTick(int32_t timestamp, Field& field, const CoverEventID& id) {
    if (&id == &SpreadEnergyCubeID) {
        spreadEnergyCube(field);
    } else if (&id == &SpreadJamID) {
        if (cell)
            field.spreadJam(*cell, true);
    } else {
        // Other events go to the base class and return, so they neither count for the goal nor
        // destroy the receiver.
        Cover::processTick(timestamp, field, id);
        return;
    }
    field.goalWatcher().raiseCoverEvent(GoalEventType::CoverDestroyed, this);
    destroy(field, field.constants().RecieverDestroyTime);
}

}  // namespace match3
