#pragma once
// One registration of a trigger on a cell: an entry of the cell's singly linked trigger list
// (newest first). Nodes are pooled in one process-wide free list.

namespace match3 {

class EngineCell;
class ICellTrigger;

class CellTriggerNode {
public:
    static CellTriggerNode* Make(EngineCell* cell, ICellTrigger* trigger);
    // Clears the node and returns it to the free list.
    void release();

    CellTriggerNode* next = nullptr;
    EngineCell* cell = nullptr;
    ICellTrigger* trigger = nullptr;
};

}  // namespace match3
