/*
 * Takes trigger registrations from the shared pool and hands them back cleared.
 */
#include "match3/engine/field/CellTriggerNode.h"

#include "utils/FreeList.h"

namespace match3 {

CellTriggerNode* CellTriggerNode::Make(EngineCell* cell, ICellTrigger* trigger) {
    CellTriggerNode* node = kestrel::FreeList<CellTriggerNode>::Immortal().Take();
    node->next = nullptr;
    node->cell = cell;
    node->trigger = trigger;
    return node;
}

// Drops the link to the rest of the list, so a caller walking it must read next beforehand.
void CellTriggerNode::release() {
    next = nullptr;
    cell = nullptr;
    trigger = nullptr;
    kestrel::FreeList<CellTriggerNode>::Immortal().Give(this);
}

}  // namespace match3
