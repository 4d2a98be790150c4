#include "match3/game/field/view/ViewOrder.h"

namespace match3 {

int32_t ViewOrder::CompareInTrees(const ObjectView& first, const ObjectView& second) {
    const ObjectView* a = &first;
    const ObjectView* b = &second;
    int32_t tie = 0;
    // The last pair of same-kind special views: it decides when their parents reach one view.
    const ObjectView* pairA = nullptr;
    const ObjectView* pairB = nullptr;
    for (;;) {
        if (a == b) {
            if (tie != 0 || pairA == nullptr)
                return tie;
            return ByLayerAndToken(pairA->sortLayer(), pairB->sortLayer(), *pairA, *pairB);
        }
        const int32_t la = EffectiveLayer(*a);
        const int32_t lb = EffectiveLayer(*b);
        if (la == lb && IsSpecial(la)) {
            pairA = a;
            pairB = b;
            a = a->getParent();
            b = b->getParent();
            tie = 0;
        } else if (la == SortLayer::AfterParent) {
            a = a->getParent();
            tie = -1;
        } else if (lb == SortLayer::AfterParent) {
            b = b->getParent();
            tie = 1;
        } else if (la == SortLayer::BeforeParent) {
            a = a->getParent();
            tie = 1;
        } else if (lb == SortLayer::BeforeParent) {
            b = b->getParent();
            tie = -1;
        } else {
            return ByLayerAndToken(la, lb, *a, *b);
        }
    }
}

ViewOrder::Anchor ViewOrder::AnchorOf(const ObjectView& view) {
    const ObjectView* node = &view;
    int32_t tie = 0;
    int32_t layer = EffectiveLayer(*node);
    // Against a plain view, an AfterParent view sorts as its parent and comes after it, a
    // BeforeParent view as its parent and before it.
    while (IsSpecial(layer)) {
        tie = layer == SortLayer::AfterParent ? 1 : -1;
        node = node->getParent();
        layer = EffectiveLayer(*node);
    }
    return {node, layer, TokenValue(*node), tie};
}

}  // namespace match3
