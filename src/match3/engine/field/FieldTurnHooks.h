#pragma once
// The steps of a turn that the engine's state machine asks of its field, in the order it may
// ask them. Field implements them; an owner that drives the state machine without a board
// (tests of the turn flow) installs its own implementation with Match3Engine::setTurnHooks.

#include <cstdint>

namespace match3 {

class FieldTurnHooks {
public:
    virtual ~FieldTurnHooks() = default;

    virtual void initializeTurn(int32_t turn) = 0;
    virtual void finalizeTurnPreSwap(int32_t turn) = 0;
    virtual void fullscan() = 0;
    virtual void processTick() = 0;
    virtual void postProcessLayer() = 0;
    virtual bool hasInvalidatedCells() const = 0;
    virtual void postTurn() = 0;
    virtual bool move_belts() = 0;
    virtual bool grow() = 0;
    // The special generation's apply: whether it placed anything.
    virtual bool applySpecialGeneration() = 0;
    virtual void turnCleanup() = 0;
    virtual bool needValeSplash() = 0;
    virtual void valeSplash() = 0;
    virtual int32_t checkForReshuffle() = 0;
    virtual int32_t reshufflesThisTurnCount() const = 0;
    virtual void doReshuffle() = 0;
    virtual void endTurn() = 0;
    virtual void finalizeTurn() = 0;
};

}  // namespace match3
