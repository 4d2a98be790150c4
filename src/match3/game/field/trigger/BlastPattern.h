#pragma once
// The shock wave of an explosion on screen, read from one entry of the tunables' "blasts":
// a grid of one quadrant whose characters name waves, mirrored into the other three, each
// cell with its delay, time and push. Cells are ordered farthest from the exploding cell
// first. Patterns never change once built; derived ones share their source's spline and
// easings. Applying one animates only the chips' view transforms: the engine is read, never
// changed, and every chip ends where it started.

#include <memory>
#include <vector>

#include "data/Value.h"
#include "match3/game/field/trigger/BlastPatternCell.h"
#include "match3/game/field/trigger/BlastSpline.h"
#include "match3/utils/IConfigContext.h"

namespace match3 {

class EngineCell;
class GameField;
class Match3Engine;

class BlastPattern {
public:
    static constexpr double DefaultSharpness = 0.35;

    // Fills this empty pattern from the entry; lengths scale by the context's cell size.
    // Raises kestrel::Error naming the key or, for a bad sharpness or direction, the entry's
    // "id".
    void parseData(const IConfigContext& constants, const kestrel::Record& data);

    // Rows and columns exchanged.
    std::shared_ptr<BlastPattern> rotate() const;
    // Doubled for an exploding cell and its left neighbour: the cells at column 0 or more,
    // each followed by its mirror at column -column - 1.
    std::shared_ptr<BlastPattern> duplicate() const;

    // Pushes the chip of every active cell in reach of the origin whose covers let it move
    // (none, or bound covers of type 0 only) and which has an object on the field: after the
    // cell's delay the chip comes to the front, then for the cell's time its view moves by the
    // push (and grows by the jump, when there is one) weighted by the spline. Each push is one
    // of the chip object's effects, so it ends with the object.
    void apply(GameField& field, const EngineCell& origin, Match3Engine& engine) const;

    std::shared_ptr<const BlastSpline> spline;
    std::vector<BlastPatternCell> cells;

private:
    void addCell(int32_t row, int32_t column, double dx, double dy, const BlastPatternCell& wave,
                 double cellSize);
};

}  // namespace match3
