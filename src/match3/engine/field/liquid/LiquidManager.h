#pragma once
// The liquid levels and the water-logged cells. Every liquid of the level (by its id) has a
// current level; a board cell goes under water once its liquid reaches the cell's level, and
// inside the water the gravity is turned around: an edge between two wet cells is replaced by
// its reverse, an edge across the surface carries no chip. A liquid rises only through the
// field's liquid-rise event, one step at a time, straight to the next level at which a board
// cell goes under water.

#include <cstdint>
#include <string>
#include <vector>

#include "match3/level/ILiquidCellVisitor.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class CellEdge;
class LiquidCellSet;
class EngineCell;
class Field;
class Side;

// A liquid that can rise, from its current level to the next one.
struct LiquidCandidate {
    int32_t liquidID = 0;
    int32_t curLevel = 0;
    int32_t nextLevel = 0;
};

// Collects, over the level's liquid cells, the liquids that can rise: those met inside the
// active frame, in the order first met, whose next level (the smallest level above the current
// one among positions where the board has a cell) lies above the current one. Its lists are
// reused by every collection.
class LiquidInfoCollector final : public ILiquidCellVisitor {
public:
    explicit LiquidInfoCollector(const class LiquidManager& manager) : manager_(manager) {}
    void collect();
    const std::vector<LiquidCandidate>& candidates() const { return candidates_; }
    void visitLiquidCell(int32_t row, int32_t column, LiquidCell& cell) override;

private:
    const LiquidManager& manager_;
    std::vector<int32_t> activeLiquids_;
    std::vector<int32_t> nextLevels_;
    std::vector<LiquidCandidate> candidates_;
};

class LiquidManager final : public ILiquidCellVisitor {
public:
    // Liquid ids run from 0 to MaxLiquids - 1; the levels are a list indexed by the id.
    static constexpr int32_t MaxLiquids = 64;

    explicit LiquidManager(Field& field) : field_(field), infoCollector_(*this) {}
    LiquidManager(const LiquidManager&) = delete;
    LiquidManager& operator=(const LiquidManager&) = delete;

    // Raises "invalid_liquid_id", naming the id and its position, for a liquid cell whose id
    // lies outside 0 to MaxLiquids - 1.
    static void CheckIDs(LiquidCellSet& liquid);

    // Every liquid back at level 0.
    void reset() { levels_.clear(); }
    // Checks the ids of the level's liquid cells, then waterlogs every cell whose liquid has
    // reached its level. Run when the level is set up and again after a snapshot was read;
    // cells already wet are left alone. A liquid id outside 0 to MaxLiquids - 1 raises the
    // external error "invalid_liquid_id" naming it and its position, before anything is wet.
    void initialize();
    void applyLiquids();
    // Waterlogs the field's cell at the position (active or not) when the liquid has reached
    // the cell's level.
    void visitLiquidCell(int32_t row, int32_t column, LiquidCell& cell) override;

    // "invalid_liquid_id" for an id outside 0 to MaxLiquids - 1.
    void setLiquidLevel(int32_t liquidID, int32_t level);
    // 0 for an id the list does not reach.
    int32_t getLiquidLevel(int32_t liquidID) const;
    // The side toward which the liquid advances at the position, Top when the level says none.
    const Side& getLiquidDirection(int32_t row, int32_t column) const;
    // Whether some liquid can still rise; no draw.
    bool hasIncreaseTarget();
    // Raises one liquid (drawn with the engine's generator among those that can rise) to its
    // next level, waterlogs the cells that go under, rescans the field and reports
    // onLiquidIncreased. False, without a draw, when no liquid can rise.
    bool increaseLiquidLevel();

    // The list "levels" of {"level"}, one element per liquid id from 0 upward.
    void save(kestrel::IStore& store) const;
    // Appends the levels of the list "levels"; more than MaxLiquids elements raise
    // "invalid_liquid_id" naming the first id beyond the range, and the levels stay unchanged.
    void read(kestrel::IRead& read);

    // Puts the cell under water and turns the gravity around it.
    void waterlog(EngineCell& cell);
    // Visits the level's liquid cells in the level's order; nothing without a level.
    void visitLevel(ILiquidCellVisitor& visitor) const;
    Field& field() const { return field_; }

private:
    struct IDCheck;
    static void checkID(int32_t liquidID, const std::string& where);
    static bool shouldReverse(const CellEdge& edge);
    static bool shouldDisable(const CellEdge& edge);
    static void reverse(CellEdge& edge);

    Field& field_;
    std::vector<int32_t> levels_;
    LiquidInfoCollector infoCollector_;
};

}  // namespace match3
