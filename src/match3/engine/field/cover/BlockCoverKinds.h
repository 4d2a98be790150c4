#pragma once
// The level import and the snapshot factories of the block covers (the two-by-two kinds).

#include "match3/engine/field/PieceFactoryTable.h"

namespace match3 {

class Cover;
class CoverSpawnList;
class CoverTemplate;
class EngineCell;
class Field;

// Whether the template is a block cover; if so, `out` is its pieces' spawn list, or none when
// a cell of the block does not exist (every piece made is then disposed).
bool ImportBlockCover(Field& field, const CoverTemplate& cover, EngineCell& cell,
                      CoverSpawnList*& out);

// Registers the saved ids of the block covers.
void AddBlockCoverKinds(PieceFactoryTable<Cover>& kinds);

}  // namespace match3
