#pragma once
// The level import and the snapshot kinds of the gardens, cats baskets, coloured stones,
// butterflies and snakes, kept together so that the importer and the cover registry each
// reach them through one call.

#include <vector>

#include "match3/engine/field/PieceFactoryTable.h"

namespace match3 {

class Cover;
class CoverSpawnList;
class CoverTemplate;
class EngineCell;
class EngineColor;
class Field;

class GardenStoneSnakeKinds {
public:
    // Whether the template is one of these kinds; if so `out` is its one-piece placement in
    // the template's cell. A cats basket rolls its colourless cats here, slot by slot, from
    // the engine generator.
    static bool Import(Field& field, const CoverTemplate& cover, EngineCell& cell,
                       CoverSpawnList*& out);
    // Adds the saved ids of these kinds to the engine's cover registry.
    static void AddSnapshotKinds(PieceFactoryTable<Cover>& kinds);

    // The colour roll of a basket slot (and of an ice-cream ball): a colour for the cell
    // outside the group and never super, else a plain colour that may repeat one of the group.
    static EngineColor* RollColor(Field& field, const std::vector<EngineColor*>& group,
                                  EngineCell& cell);
};

}  // namespace match3
