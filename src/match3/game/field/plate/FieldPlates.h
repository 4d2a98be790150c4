#pragma once
// The presenter's border plates: the border networks of the three plate kinds, the count of
// loaded cells per border, and the field object of every engine plate shown. The presenter
// counts the four borders of each loaded cell; the first count of a border whose engine border
// holds a plate shows the plate, the last one released unmaps and releases it. The field's
// plate factory makes the objects on these networks.

#include <cstdint>
#include <unordered_map>

#include "match3/game/field/plate/BordersCache.h"
#include "match3/game/field/tile/BorderTileRenderer.h"

namespace match3 {

class EngineBorder;
class GameField;
class Plate;
class PlateObject;

class FieldPlates {
public:
    // The field must outlive this record; the field's engine is read on every load. The
    // networks draw the field's plate tilesets.
    explicit FieldPlates(GameField& field);
    FieldPlates(const FieldPlates&) = delete;
    FieldPlates& operator=(const FieldPlates&) = delete;

    void map(const Plate& plate, PlateObject& object) { objects_[&plate] = &object; }
    // The object that was mapped, or null.
    PlateObject* unmap(const Plate& plate);
    // Forgets the counts and the objects; the field removes the objects themselves.
    void reset();
    // The object shown for the engine plate; null when there is none.
    PlateObject* objectOf(const Plate& plate) const;

    BorderTileRenderer plateTiles;
    BorderTileRenderer triplePlateTiles;
    BorderTileRenderer plateSolidTiles;
    BordersCache borders;

private:
    [[maybe_unused]] GameField& field_;
    // Looked up only, never walked.
    std::unordered_map<const Plate*, PlateObject*> objects_;
};

}  // namespace match3
