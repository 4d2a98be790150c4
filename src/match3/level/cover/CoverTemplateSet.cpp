#include "match3/level/cover/CoverTemplateSet.h"

#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"

namespace match3 {

void CoverTemplateSet::put(CoverTemplate* cover) {
    if (!cover)
        return;
    const int32_t layer = cover->type->getLayer();
    CoverTemplate* before = nullptr;
    CoverTemplate* current = top;
    while (current) {
        const int32_t l = current->type->getLayer();
        if (l == layer) {
            CoverTemplate* successor = current->next;
            current->dispose();
            current = successor;
            break;
        }
        if (l > layer)
            break;
        before = current;
        current = current->next;
    }
    cover->next = current;
    if (before)
        before->next = cover;
    else
        top = cover;
}

void CoverTemplateSet::reset() {
    CoverTemplate* t = top;
    top = nullptr;
    while (t) {
        CoverTemplate* successor = t->next;
        t->dispose();
        t = successor;
    }
}

CoverTemplate* CoverTemplateSet::find(int32_t layer) const {
    for (CoverTemplate* t = top; t; t = t->next)
        if (t->type->getLayer() == layer)
            return t;
    return nullptr;
}

void CoverTemplateSet::remove(CoverTemplate* cover) {
    if (!cover)
        return;
    CoverTemplate* before = nullptr;
    for (CoverTemplate* t = top; t; before = t, t = t->next) {
        if (t != cover)
            continue;
        if (before)
            before->next = t->next;
        else
            top = t->next;
        t->next = nullptr;
        return;
    }
}

}  // namespace match3
