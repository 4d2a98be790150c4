#pragma once
// The presenter's border plates: the border networks of the three plate kinds, the count of
// loaded cells per border, and the field object of every engine plate shown. Loading a cell
// loads its four borders (left, top, right, bottom); the first load of a border whose engine
// border holds a plate without an object makes the object of the plate's kind, adds it to
// the field and places it on the border. Unloading the last cell of such a border unmaps the
// object, drops its engine reference and releases it for removal, which the field's next
// update pass carries out.
//
//   engine plate     object                view                       network
//   blocker plate    PlateObject           PlateView                  plateTiles (layer 401)
//   triple blocker   TripleBlockerObject   TripleBlockerView (level)  triplePlateTiles (402)
//   solid plate      PlateObject           PlateView                  plateSolidTiles (403)
//   any other        refused: "unknown engine plate"
//
// A cell is loaded whole or not at all as far as its plates go: every plate on its borders is
// checked for a known kind before any count changes.

#include <cstdint>
#include <unordered_map>

#include "match3/game/field/plate/BordersCache.h"
#include "match3/game/field/tile/BorderTileRenderer.h"
#include "match3/game/field/view/SortLayer.h"

namespace match3 {

class GameField;
class Plate;
class PlateObject;

class FieldPlates {
public:
    // The field must outlive this record; the field's engine is read on every load.
    explicit FieldPlates(GameField& field) : field_(field) {}
    FieldPlates(const FieldPlates&) = delete;
    FieldPlates& operator=(const FieldPlates&) = delete;

    void loadCell(int32_t row, int32_t column);
    void unloadCell(int32_t row, int32_t column);
    // Forgets the counts and the objects; the field removes the objects themselves.
    void reset();
    // The object shown for the engine plate; null when there is none.
    PlateObject* objectOf(const Plate& plate) const;

    BorderTileRenderer plateTiles{SortLayer::Plate};
    BorderTileRenderer triplePlateTiles{SortLayer::TriplePlate};
    BorderTileRenderer plateSolidTiles{SortLayer::SolidPlate};
    BordersCache borders;

private:
    GameField& field_;
    // Looked up only, never walked.
    std::unordered_map<const Plate*, PlateObject*> objects_;
};

}  // namespace match3
