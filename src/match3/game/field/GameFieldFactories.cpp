// Stand-in object factories: every cover, tile, subchip and fossil shows as a labelled
// stand-in object without a view, every plate as the plate object of its kind. The pieces'
// own objects replace these.

#include <string>
#include <utility>

#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/ITileUpdateTarget.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/plate/PlateObject.h"

namespace match3 {

namespace {

class StandInLayer final : public CellLayerObject, public ITileUpdateTarget {
public:
    explicit StandInLayer(std::string label) : label_(std::move(label)) { initializeFieldObject(); }
    void updateTile(int32_t, int32_t) override {}
    void dispose() override {
        FieldObject::dispose();
        delete this;
    }
    std::string className() const override { return "stand-in " + label_; }

private:
    std::string label_;
};

class StandInPiece final : public FieldObject {
public:
    explicit StandInPiece(std::string label) : label_(std::move(label)) { initializeFieldObject(); }
    void dispose() override {
        FieldObject::dispose();
        delete this;
    }
    std::string className() const override { return "stand-in " + label_; }

private:
    std::string label_;
};

}  // namespace

CellLayerObject* GameField::createCoverFromEngineCover(EngineCell&, Cover&) {
    return new StandInLayer("cover");
}

CellLayerObject* GameField::createTileFromEngineTile(EngineCell&, Tile&) {
    return new StandInLayer("tile");
}

FieldObject* GameField::createSubchipFromEngineSubchip(EngineCell&, Subchip&) {
    return new StandInPiece("subchip");
}

FieldObject* GameField::createPlateFromEnginePlate(EngineBorder& border, Plate& plate) {
    return plates.make(border, plate);
}

FieldObject* GameField::createFossilFromEngineFossil(Fossil&) {
    return new StandInPiece("fossil");
}

}  // namespace match3
