#pragma once
// The covers that move, eat and fire (sausage links and dogs, magnets and tracks, drills,
// magic boxes): their level import and their kinds in the engine's snapshot registry.

#include "match3/engine/field/PieceFactoryTable.h"

namespace match3 {

class Cover;
class CoverSpawnList;
class CoverTemplate;
class EngineCell;
class Field;

// Whether the template is one of these kinds; when it is, `out` receives its placements. An
// error of a piece's own checks, and a drill without its count and priority, is raised as
// EngineExternalError naming the cell.
bool ImportMechanismCover(Field& field, const CoverTemplate& cover, EngineCell& cell,
                          CoverSpawnList*& out);

// Registers the saved ids of these kinds.
void AddMechanismCoverKinds(PieceFactoryTable<Cover>& kinds);

}  // namespace match3
