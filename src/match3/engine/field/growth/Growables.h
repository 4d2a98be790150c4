#pragma once
// Chocolate, hot lava, grass and gum growth: once per turn and kind, the kind spreads from
// its marked pieces into one neighbouring cell (or, for hot lava, also raises one of its
// covers a level; for gum, also rises from a tile into a cover), chosen with the engine's
// generator. It also lays the golden and grass tiles of the conversions (grass ball, bush).
//
// The choice makes one draw over the candidate list, duplicates included, so a cell next to
// two sources has double weight; when some candidates pass the kind's preference, the draw
// is over those alone.

#include <cstdint>
#include <vector>

namespace match3 {

class Chip;
class EngineCell;
class Field;
class Tagged;

class Growables {
public:
    explicit Growables(Field& field) : field_(field) {}
    Growables(const Growables&) = delete;
    Growables& operator=(const Growables&) = delete;

    // Tries chocolate, hot lava, grass and gum in turn and stops at the first that grew.
    bool grow();
    bool growChocolate();
    // Levelling one level-0 hot lava, then spreading; whether either grew.
    bool growHotlava();
    bool growGrass();
    // Rising into a cover first when gum tiles outnumber gum covers, else spreading first.
    bool growGum();
    bool growGumCover();
    bool growGumTile();
    bool hasGrowableGumCover(const EngineCell& cell) const;
    bool hasGrowableGumTile(const EngineCell& cell) const;
    // Lays a golden tile of the level (0 or 1) in the cell, or refreshes one of at least that
    // level; a grass tile there stays as it is.
    void growGrassTile(EngineCell& cell, int32_t level, const Tagged* tagged);
    // Lays or refreshes a grass tile; a golden tile there stays as it is.
    void growPinkTile(EngineCell& cell, const Tagged* tagged);

    // A plain chip that is not fishy: chocolate and hot lava eat it.
    static bool IsDestroyedByChocolate(const Chip* chip);

    Field& field() const { return field_; }

private:
    bool hasGrowableCover(const EngineCell& cell, int32_t typeA, int32_t typeB) const;
    bool hasGrowableGrass(const EngineCell& cell) const;
    // Appends, for every active source cell, its active neighbours above, below, left and
    // right that the test accepts and that no plate separates from the source.
    // The tests are the callers' lambdas, called in place: growth asks them of every cell.
    template <typename IsSource, typename Accepts>
    void collectNeighbours(const IsSource& isSource, const Accepts& accepts);
    // One draw: among the candidates that pass the preference when there are any, else
    // among all; none for an empty list.
    template <typename Preferred>
    EngineCell* choose(const Preferred& preferred);
    bool acceptsChocolate(const EngineCell& cell) const;
    bool hasNeighbourCover(const EngineCell& cell, int32_t layer, int32_t type,
                           bool raisedOnly) const;
    // Puts a new chocolate or hot lava cover, eating a plain chip with the reason.
    void spreadBound(EngineCell& cell, int32_t type);

    Field& field_;
    std::vector<EngineCell*> candidates_;
};

}  // namespace match3
