#pragma once
// The reports of covers, plates and tiles that lose a level or go: the level shown is lowered
// on the view or the tiled object, the destroyed piece gets the death effect of its kind and
// its quest event is raised. A piece of a cell that is not shown gets no object and no effect;
// its quest events are still raised. Each raises for a report without its piece. Holds no
// state of its own: the objects are the field's mapping's.

#include <cstdint>

namespace match3 {

class Cover;
class CoverBank;
class CoverBound;
class CoverButterfly;
class CoverCagePiece;
class CoverChest;
class CoverMagicBox;
class EngineCell;
class GameField;
class Plate;
class RoadTile;
class Tile;
class TileEngineGold;

class CoverReports {
public:
    // The field's mapping of pieces to objects, its effects, cell updates and quest events.
    explicit CoverReports(GameField& field) : f_(field) {}
    CoverReports(const CoverReports&) = delete;
    CoverReports& operator=(const CoverReports&) = delete;

    void coverBoundLevelDestroyed(CoverBound* cover);
    void butterflyLevelDestroyed(CoverButterfly* cover);
    // A destroyed cover's object stays mapped until the cover decays.
    void coverDestroyed(Cover* cover);
    void coverDecays(Cover* cover);
    // Cages, bushes, coloured stones, chests, banks and magic boxes.
    void coverLevelDestroyed(Cover* cover);
    void cageLevelDestroyed(CoverCagePiece* cage);
    void chestHit(CoverChest* chest);
    // The coin's flight from the chest to the bank, which takes it at the engine tick.
    void bankEats(CoverBank* bank, CoverChest* chest, int32_t consumeTime);
    void bankLevelDecreases(CoverBank* bank);
    void magicBoxHitCounted(CoverMagicBox* box);
    void magicBoxVolleyEnded(CoverMagicBox* box);
    void magicBoxActiveChanged(CoverMagicBox* box, bool active);
    void plateLevelDestroyed(Plate* plate);
    void plateDestroyed(Plate* plate);
    void plateRemoved(Plate* plate);
    // A destroyed tile's object leaves the map at once.
    void tileLevelDestroyed(EngineCell* cell, Tile* tile);
    void tileDestroyed(Tile* tile);
    void roadTileRepaired(RoadTile* road);
    void roadTileRepairStarted(RoadTile* road, TileEngineGold* gold);

private:
    GameField& f_;
};

}  // namespace match3
