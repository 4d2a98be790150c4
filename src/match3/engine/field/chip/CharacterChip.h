#pragma once
// The character chip (the bear) that walks the road and eats food. Every food level destroyed
// on the board feeds it one portion; each portion eaten, FoodConsumeDelay after the one
// before, lets it walk one step along the road tiles, raising "character_walks". It never
// matches and takes no hit, blocks falls through its own cell and lays derived edges through
// it instead, so that chips pass from above to below. Swapped away by the player, it walks
// back to the cell it was taken from, eating nothing. Not pooled.

#include <cstdint>
#include <vector>

#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/TapAnswer.h"

namespace match3 {

class CellEdge;
class FoodChip;
class Side;

class CharacterChip final : public Chip {
public:
    static const ChipEventID FeedID;
    static const ChipEventID WalkID;

    static CharacterChip* Make(Field& field);

    // Removes its derived edges, then releases the chip.
    void dispose() override;
    std::string getID() const override { return "character"; }

    // One portion from a food level that was destroyed; eaten at its consume tick.
    void feed(Field& field, FoodChip* food);
    // Tries a step now (delay 0, not forced).
    void tap(Field& field) override;
    void decideDirection(Field& field) override;

    bool isWalking() const { return walking; }
    int32_t getFoodLevel() const { return foodLevel; }
    int32_t getPendingFood() const { return pendingFood; }
    const std::vector<CellEdge*>& derivedEdges() const { return extraEdges; }

    bool isReactive() const override { return false; }
    bool isSolidifier() const override { return true; }
    bool isBadGuy() const override { return true; }
    bool isConsideredBlockerForNeighbour() const override { return false; }
    bool canSwap() const override { return returnCell == nullptr; }
    bool doesHoldSubchip() const override { return false; }
    bool isTransparentForJam() const override { return true; }
    bool applyHit(HitQueue&, EngineCell&, HitSource&) override { return false; }
    bool canBeReplacedByWave() const override { return false; }
    void onSyncToField(Field& field) override;
    void onPostFullscan(Field& field) override;
    void onStartSwap(Field& field, EngineCell* fromCell, EngineCell* toCell, Chip* otherChip,
                     bool activate, int32_t delay) override;
    void moveFrameFinish(Field& field, EngineCell* cell) override;
    void processTick(int32_t timestamp, Field& field, const ChipEventID& id) override;
    // "last_walk", "next_walk" (side indices) and "return" ("r", "c"), each only when set.
    void save(kestrel::IStore& store) const override;
    // Raises EngineExternalError "invalid_character_side" for a side index above 7.
    void read(Match3Engine& engine, kestrel::IRead& read) override;

    const Side* lastWalk = nullptr;
    const Side* nextWalk = nullptr;
    const Side* savedNextWalk = nullptr;
    EngineCell* returnCell = nullptr;
    int32_t foodLevel = 0;
    bool ignoreSelfSwap = false;
    int32_t pendingFood = 0;
    bool walkPlanned = false;
    bool walking = false;
    bool shouldBump = false;
    int32_t bumpingTimestamp = -1;
    int32_t nextConsumeTime = 0;

protected:
    void initialize(Field& field) override;

private:
    CharacterChip() = default;

    // Drops the derived edges (invalidating their cells when a field is given) and, with a
    // cell, lays new ones through it from every plain ingoing to every plain outgoing edge.
    void updateExtraEdges(Field* field, EngineCell* cell);
    void queueTryWalk(Field& field, int32_t delay, bool forced);
    // Whether a step is possible; with perform, whether it was made.
    bool tryWalk(Field& field, bool perform);
    void tryBump(Field& field, EngineCell& cell);
    void walk(Field& field, EngineCell& target);
    void resetTurnState();

    // Derived edges through its cell; the character holds a reference on each and on their
    // two sub-edges.
    std::vector<CellEdge*> extraEdges;
    TapAnswer tapAnswer_;
};

}  // namespace match3
