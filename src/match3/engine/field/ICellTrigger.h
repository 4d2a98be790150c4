#pragma once
// An object told when a chip or a cover arrives in a cell it watches.

namespace match3 {

class Chip;
class Cover;
class EngineCell;
class Field;

class ICellTrigger {
public:
    virtual ~ICellTrigger() = default;
    virtual void onChipArrived(Field& field, EngineCell& cell, Chip& chip) = 0;
    virtual void onCoverArrived(Field& field, EngineCell& cell, Cover& cover) = 0;
};

}  // namespace match3
