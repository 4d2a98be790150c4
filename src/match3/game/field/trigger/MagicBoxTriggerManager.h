#pragma once
// The magic box shots in flight, in the order they were fired. A firing makes the flying
// chip from the look of a magic chip (no engine chip is taken for it); a hit lands the
// flight that follows the reported shot. A hit that finds no flight (the shot was fired
// before the board was reloaded) still shows the swap: the old chip leaves as eaten by the
// box and the new chip's object is made at its cell.

#include <cstdint>
#include <vector>

namespace match3 {

class Chip;
class CoverMagicBox;
class EngineCell;
class GameField;
class MagicBoxTrigger;
class MagicBoxTriggerObject;

class MagicBoxTriggerManager {
public:
    explicit MagicBoxTriggerManager(GameField& gameField) : gameField_(gameField) {}
    ~MagicBoxTriggerManager();
    MagicBoxTriggerManager(const MagicBoxTriggerManager&) = delete;
    MagicBoxTriggerManager& operator=(const MagicBoxTriggerManager&) = delete;

    // Every flight goes, the last first, with its chip.
    void reset();
    // Shots already in flight get no flight.
    void reloadFromEngine() {}
    void spawnTrigger(CoverMagicBox* box, MagicBoxTrigger* trigger);
    void onTriggerHit(MagicBoxTrigger* trigger, EngineCell* cell, Chip* oldChip, Chip* newChip);
    void update(int32_t dt);

    const std::vector<MagicBoxTriggerObject*>& triggers() const { return triggers_; }

private:
    GameField& gameField_;
    std::vector<MagicBoxTriggerObject*> triggers_;
};

}  // namespace match3
