#pragma once
// The reports of covers, plates and tiles that lose a level or go: the level shown is lowered
// on the view or the tiled object, the destroyed piece gets the death effect of its kind and
// its quest event is raised; the collectors (jewel boxes, boomberry blocks, blooplet boxes,
// ducks, ice creams, bookshelves), drills and gardens show what they lost. A piece of a cell
// that is not shown gets no object and no effect; its quest events are still raised. Each
// raises for a report without its piece. Holds no
// state of its own: the objects are the field's mapping's.

#include <cstdint>
#include <vector>

namespace match3 {

class Cover;
class CoverBank;
class CoverBloopletPiece;
class CoverBookshelfPiece;
class CoverBoomberryPiece;
class CoverBound;
class CoverButterfly;
class CoverCagePiece;
class CoverChest;
class CoverDrillCore;
class CoverDucksPiece;
class CoverGarden;
class CoverIceCreamPiece;
class CoverJewelBoxPiece;
class CoverMagicBox;
class EngineCell;
class EngineColor;
class GameField;
class Plate;
class RoadTile;
class Tile;
class TileEngineGold;

class CoverReports {
public:
    // The field's mapping of pieces to objects, its engine's board and tunables, its effects,
    // cell updates and quest events.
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

    // Jewel boxes: the engine has already lowered the count, or chosen the colour after the
    // new one. A box that is not loaded shows and counts nothing.
    void jewelLevelDestroyed(CoverJewelBoxPiece* piece);
    // A boomberry block lit a berry (shown and counted by a loaded block), lit its last one,
    // or begins to explode.
    void boomberryLevelDestroyed(CoverBoomberryPiece* piece);
    void boomberryLastBerryActivated(CoverBoomberryPiece* piece);
    void boomberryBeginsExploding(CoverBoomberryPiece* piece);
    // A loaded blooplet box shows a blooplet lost or grown back.
    void bloopletLevelDestroyed(CoverBloopletPiece* piece);
    void bloopletGrows(CoverBloopletPiece* piece);
    // A ducks block lost a duck: shown by a loaded block, counted either way.
    void ducksLevelDestroyed(CoverDucksPiece* piece);
    // Ice creams: the door always opens on the main piece; a ball is lost by the reporting
    // piece, shown by the main piece's object at the reporter's place in the block.
    void iceCreamDoorDestroyed(CoverIceCreamPiece* piece);
    void iceCreamBallDestroyed(CoverIceCreamPiece* piece);
    // Bookshelves (hits go to the main piece): the door, then one book per hit, counted for
    // the scripts whether shown or not.
    void bookshelfDoorDestroyed(CoverBookshelfPiece* piece);
    void bookshelfLevelDestroyed(CoverBookshelfPiece* piece);
    void jewelBoxRecolored(CoverJewelBoxPiece* piece, const EngineColor* newColor);
    void drillActivates(CoverDrillCore* core);
    void drillRegistrationChanged(CoverDrillCore* core, bool registered);
    // Gardens: a flower shows whether its goal pickup flew (counted either way); a collected
    // group goes from the outside in, each garden after the engine's sequence of delays.
    void gardenFlowerCollected(CoverGarden* garden);
    void gardenShakes(CoverGarden* garden);
    void gardensCollected(const std::vector<CoverGarden*>& gardens);

private:
    GameField& f_;
};

}  // namespace match3
