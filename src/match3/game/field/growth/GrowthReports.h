#pragma once
// The reports of the board's own changes between moves: reshuffles (the shoutout of a turn's
// first one, then every moved chip's flight from its old cell to its new one), jam and energy
// cube flows, and the growth of chocolate, hot lava and grass, each growth opening its cause
// for the chips it eats. A piece of a cell that is not shown gets no object and no effect; its
// quest events are still raised. Each raises for a report without its piece. Owns the volcano's
// feed, which the destruction handler reads.

#include <cstdint>
#include <vector>

namespace match3 {

class CellLayerObject;
class Cover;
class EngineCell;
class GameField;
class ReshuffleAction;
class SubchipEnergycube;
class TileEngineGrass;
class TileEngineJam;

class GrowthReports {
public:
    // The field's mapping of pieces to objects, its causes, clock and shoutouts.
    explicit GrowthReports(GameField& field) : f_(field) {}
    GrowthReports(const GrowthReports&) = delete;
    GrowthReports& operator=(const GrowthReports&) = delete;

    void reshuffleBegin(int32_t number);
    void reshuffleActions(const std::vector<ReshuffleAction*>& actions);
    void jamFlows(EngineCell* cell, TileEngineJam* jam, bool isReciever);
    void energycubeSpreads(EngineCell* cell, SubchipEnergycube* subchip, bool isReciever);
    // The growth's Begin opens its cause, its End closes it (and, for chocolate and hot lava,
    // `fed`, ends the volcano's feed).
    void chocolateGrowBegin(EngineCell* cell, Cover* cover);
    void hotlavaGrowBegin(EngineCell* cell, Cover* cover);
    void grassGrowBegin(EngineCell* cell, TileEngineGrass* tile);
    void growEnd(bool fed);

    // Set by a chocolate or hot lava growth a neighbouring volcano feeds (the growth handlers
    // set and clear it); a chip destroyed meanwhile waits before its death effect.
    bool growsFromVolcano = false;

private:
    // The object of the volcano of the type (chocolate 8, hot lava 9) in the first side
    // neighbour of the cell that holds one, looking above, left, right, below; null when none
    // does or when that volcano has no object.
    CellLayerObject* getNearbyVolcano(const EngineCell& cell, int32_t volcanoType) const;
    // The cover in the chocolate layer of the cell when it is a volcano of the type.
    static Cover* isVolcanoCell(const EngineCell* cell, int32_t volcanoType);

    GameField& f_;
};

}  // namespace match3
