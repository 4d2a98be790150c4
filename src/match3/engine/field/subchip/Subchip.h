#pragma once
// A piece flowing under the chips (the energy cube). The cell holds it in its subchip slot;
// while the cell lies in the active frame the subchip flow binds it to the cell's node and
// moves it from node to node along the plain gravity edges, with the chips' fall timing.

#include <cstdint>
#include <string_view>

#include "match3/engine/event/PoolRef.h"
#include "match3/engine/field/subchip/EventSubchipFall.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class EventSubchip;
class EventSubchipFall;
class Field;
class Match3Engine;
class SubchipCell;

class Subchip {
public:
    virtual ~Subchip() = default;

    // Forgets the fall of the last turn: both fall events (the queue was emptied at turn
    // start), the ticks and the velocities.
    virtual void initializeTurn();
    // Cancels its pending events and forgets its nodes; kinds return to their free list.
    virtual void dispose();
    virtual bool isReadyToFall() const { return !isFalling(); }
    // A subchip that landed before now starts its next fall from velocity 0; one that landed
    // exactly now keeps its speed.
    virtual void resetVelocity(Field& field);
    virtual void startFall(Field& field, SubchipCell& target);
    virtual void fallFinish(Field& field);
    virtual void fallChangeCell(Field& field);
    virtual void bind(SubchipCell* cell);
    virtual void unbind();
    // Leaves the board: both fall events leave the queue and the nodes and the field cell
    // forget it.
    virtual void extractFromCell();
    // The saved id; "getID not implemented on <class>" for a kind without one.
    virtual std::string_view getID() const;
    // No keys of its own.
    virtual void save(kestrel::IStore&) const {}
    virtual void read(Match3Engine&, kestrel::IRead&) {}
    virtual bool isEnergycube() const { return false; }

    SubchipCell* currentCell() const { return currentCell_; }
    bool isFalling() const { return static_cast<bool>(fallingEnd); }
    // The fall events that are still queued (none once they ran or were dropped).
    EventSubchipFall* pendingChange() const { return fallingChange.get(); }
    EventSubchipFall* pendingEnd() const { return fallingEnd.get(); }
    // Drops the holds on both fall events (a dropped event, or a turn start).
    void forgetFallEvents();

    SubchipCell* sourceCell = nullptr;
    SubchipCell* targetCell = nullptr;
    int32_t changeCellTimestamp = 0;
    PoolRef<EventSubchipFall> fallingChange;
    PoolRef<EventSubchipFall> fallingEnd;
    int32_t fallBeginTimestamp = 0;
    int32_t fallEndTimestamp = 0;
    int32_t velocityBegin = 0;
    int32_t velocityEnd = 0;
    EventSubchip* firstEvent = nullptr;

protected:
    // The state of a fresh subchip (a kind's Make).
    void initializeSubchip();
    // The class name in the getID error.
    virtual std::string_view className() const { return "Subchip"; }

    SubchipCell* currentCell_ = nullptr;
};

}  // namespace match3
