/*
 * Recycles goal elements through a free list: Make sets all three fields, so nothing of an earlier
 * use remains, while dispose nulls the two pointers, which the element never owned.
 */
#include "match3/game/field/hint/GoalElement.h"

#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<GoalElement>& Elements() {
    return kestrel::FreeList<GoalElement>::Immortal();
}

}  // namespace

GoalElement* GoalElement::Make(EngineCell& cell, PieceBase& object, int32_t type) {
    GoalElement* element = Elements().Take();
    element->cell = &cell;
    element->object = &object;
    element->type = type;
    return element;
}

void GoalElement::dispose() {
    cell = nullptr;
    object = nullptr;
    Elements().Give(this);
}

}  // namespace match3
