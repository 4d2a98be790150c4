#pragma once
// The field objects of engine pieces, made for the streaming of cells: which object shows a
// cover, a tile, a subchip, a plate or a fossil, with which view, on which tile renderer, at
// which layer and level. Blockers are told apart by their type, every other piece by its exact
// class, through one table per family. A multi-cell cover's pieces other than its main piece
// get a placeholder that draws nothing and keeps the main piece loaded.
//
// A factory builds only: adding the object to the field, placing it and mapping it are the
// caller's. A kind that no table knows raises before anything is made ("unknown engine
// cover", "unknown engine tile", "unknown engine subchip", "unknown engine plate", "unknown
// engine fossil"); a factory that fails midway gives back what it made (views, node
// references). A padlock cover gives null: the padlock views draw padlocks.

namespace match3 {

class CellLayerObject;
class CellLayerView;
class Cover;
class CoverBound;
class EngineBorder;
class EngineCell;
class FieldObject;
class FieldPlates;
class Fossil;
class FossilView;
struct GroundTiles;
class Plate;
class Subchip;
class SubchipView;
class Tile;

class FieldObjectFactory {
public:
    // The tile renderers of the ground and of the border plates that tiled objects join.
    FieldObjectFactory(GroundTiles& ground, FieldPlates& plates)
        : ground_(ground), plates_(plates) {}

    CellLayerObject* createCoverFromEngineCover(EngineCell& cell, Cover& cover);
    CellLayerObject* createTileFromEngineTile(EngineCell& cell, Tile& tile);
    FieldObject* createSubchipFromEngineSubchip(EngineCell& cell, Subchip& subchip);
    FieldObject* createPlateFromEnginePlate(EngineBorder& border, Plate& plate);
    FieldObject* createFossilFromEngineFossil(Fossil& fossil);
    // The view of a blocker of the types 0 to 11 and 13.
    CellLayerView* createCoverView(CoverBound& cover);
    SubchipView* createSubchipView(Subchip& subchip);
    // The view of a fossil, also the picture of its score pickup.
    static FossilView* createFossilView(Fossil& fossil);

private:
    GroundTiles& ground_;
    FieldPlates& plates_;
};

}  // namespace match3
