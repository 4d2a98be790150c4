#pragma once
// The reports of a turn's chip motions: swaps (and a character's walk), bonus combines, falls
// (through portals too), generation on an edge, landings outside the loaded area, moves and
// bonus spawns, and a character eating food. A looked-up object that is missing (a piece outside
// the loaded area) skips the steps that need it; the other steps still run. Opens the combine's
// cause, which the destruction reads. Holds no state of its own: the objects are the field's
// mapping's.

#include <cstdint>
#include <string>

namespace match3 {

class BonusElement;
class CellEdge;
class CharacterChip;
class Chip;
class Combo;
class EngineCell;
class FieldObject;
class FoodChip;
class GameField;
class Side;
class Subchip;
class SubchipEdge;
class SwapEvent;

class TurnReports {
public:
    // The field's mapping of pieces to objects, its entity operations, clock and quest events.
    explicit TurnReports(GameField& field) : f_(field) {}
    TurnReports(const TurnReports&) = delete;
    TurnReports& operator=(const TurnReports&) = delete;

    void chipsSwap(EngineCell* fromCell, EngineCell* toCell, Chip* fromChip, Chip* toChip,
                   const SwapEvent* event);
    void chipsCombineBegin(Chip* fromChip, Chip* toChip, const Combo* combo);
    // The target fuse (between: false) of a combine, by its table.
    void chipsCombineFuse(bool target, Chip* primaryChip, Chip* secondaryChip, EngineCell* fromCell,
                          EngineCell* toCell, bool needSwap);
    void chipFalls(Chip* chip, CellEdge* edge);
    void chipGeneratedOnEdge(Chip* chip, CellEdge* edge);
    void chipFallEnds(Chip* chip);
    void chipMoved(Chip* chip, EngineCell* targetCell);
    void subchipFalls(Subchip* subchip, SubchipEdge* edge);
    void spawnBonus(BonusElement* bonus);
    // Eating without the character's object skips its effect; without the food's object the
    // eaten mark and the consume particle are skipped.
    void characterEats(CharacterChip& character, FoodChip& food, int32_t consumeTime);

    static constexpr const char* SwapInUnloadedArea = "swap in unloaded area";
    static constexpr const char* FallingInvisibleSubchip = "falling invisible subchip";

    void foodLevelDestroyed(FoodChip* food);

private:
    // The effect "SwapSplash" riding on the first cell's object, turned to point at the second.
    void showSwapSplash(FieldObject& from, FieldObject& to);
    // Runs the number effect on every sprite of the portal end at the place, if it is shown.
    void portalEffect(int32_t row, int32_t column, const Side* side, const char* id,
                      double seconds);
    // The kind id the effect ids are built from ("altmine", "line", ...).
    static std::string KindId(const Chip& chip);
    // The object leaves at once: its dying effect is the empty animation.
    static void VanishAtOnce(FieldObject& object);

    GameField& f_;
};

}  // namespace match3
