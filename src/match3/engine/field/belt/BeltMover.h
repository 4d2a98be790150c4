#pragma once
// Moves the chips of the conveyor belts once per turn. The belt tiles (tile layer 0) lie in
// closed loops, each naming the side through which it carries; a loop may pass through
// portals. Once the board has settled, every loop moves its chips one cell forward, the chip
// of the last cell wrapping round to the first. Covers and tiles stay; empty cells travel as
// gaps. A broken belt (a chain ending without a belt tile, running into a wall, or looping
// back onto a tile other than its start) is logged and left standing.

#include <cstdint>
#include <vector>

namespace match3 {

class EngineCell;
class Field;
class PortalNodeLink;

class BeltMover {
public:
    explicit BeltMover(Field& field) : field_(field) {}
    BeltMover(const BeltMover&) = delete;
    BeltMover& operator=(const BeltMover&) = delete;

    // At every turn start: the belts may move in this turn unless it is turn 0.
    void initializeTurn(int32_t turn) { can_move = turn != 0; }
    // Moves every loop once, each from its first cell in the field's cell order; whether any
    // loop moved. Only the first call of a turn moves anything.
    bool move();
    Field& field() const { return field_; }

    bool can_move = false;

private:
    // Follows the loop from the start cell and moves it when it closes there.
    bool move_at(EngineCell& start);
    // Moves the closed loop in cells_ one step; false when a blocker, no active cell or no
    // belt tile active at the turn's start keeps it still.
    bool apply_move();
    // Logs the broken chain at the cell and drops the scratch lists; false.
    bool fail(const char* message, const EngineCell& cell);
    void clearLists();

    Field& field_;
    // The loop being followed, in the order of travel, and parallel to it the portal link
    // through which the belt leaves each cell (none to the plain neighbour).
    std::vector<EngineCell*> cells_;
    std::vector<PortalNodeLink*> links_;
};

}  // namespace match3
