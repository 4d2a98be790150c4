#pragma once
// The level import of the nests, chests, banks and jam receivers, and the snapshot kinds of
// those and of the padlock cover.

#include "match3/engine/field/PieceFactoryTable.h"

namespace match3 {

class Cover;
class CoverSpawnList;
class CoverTemplate;
class EngineCell;
class Field;

class CollectorCovers {
public:
    CollectorCovers() = delete;

    // Whether the template is one of these kinds; then `out` is its spawn list, none for a
    // nest whose second cell is missing (left out with a warning naming both cells).
    static bool Import(Field& field, const CoverTemplate& cover, EngineCell& cell,
                       CoverSpawnList*& out);
    // Registers the saved ids "nest", "chest", "bank", "reciever" and "padlock".
    static void AddKinds(PieceFactoryTable<Cover>& kinds);
};

}  // namespace match3
