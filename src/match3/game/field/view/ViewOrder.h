#pragma once
// The draw order of a field's views. Compare(a, b) is +1 when a is drawn before (below) b and
// -1 when b is drawn before a; 0 only for a view with itself. Lower layers come first; inside
// one layer the view whose token lies nearer the end of the list comes later. A view of layer
// AfterParent or BeforeParent sorts exactly as its parent does, and against its own parent it
// comes after (AfterParent) or before (BeforeParent); two such views of one kind compare by
// their parents first and by their own tokens when the parents are the same.
//
// Such a view without a parent sorts as Hide. Views of one layer that share a token (several
// views of one object) each come first when named first, in both directions; nothing relies
// on their relative order. A view without a token sorts as the value of a fresh token (-1).
//
// The comparison climbs the trees without recursion: only the last pair of same-kind special
// views met on the way can decide a tie, so that pair is all that is kept.

#include <cstdint>

#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/game/field/view/SortLayer.h"

namespace match3 {

class ViewOrder {
public:
    ViewOrder() = delete;

    static int32_t Compare(const ObjectView& a, const ObjectView& b) {
        const int32_t la = a.sortLayer();
        const int32_t lb = b.sortLayer();
        // Plain layers on both sides: no parent is asked.
        if (la > SortLayer::AfterParent && lb > SortLayer::AfterParent && &a != &b)
            return ByLayerAndToken(la, lb, a, b);
        return CompareInTrees(a, b);
    }

    // The layer the view sorts and draws with: Hide for a special layer without a parent.
    static int32_t EffectiveLayer(const ObjectView& view) {
        const int32_t layer = view.sortLayer();
        if (IsSpecial(layer) && view.getParent() == nullptr)
            return SortLayer::Hide;
        return layer;
    }

    static bool IsSpecial(int32_t layer) {
        return layer == SortLayer::AfterParent || layer == SortLayer::BeforeParent;
    }

    // What a view of any layer is compared by against views of plain layers: its first
    // ancestor (or itself) of a plain layer, and the answer when that ancestor is the other view.
    struct Anchor {
        const ObjectView* view;
        int32_t layer;
        int32_t value;
        int32_t tie;

        // Whether `plain`, a view of a plain layer, is drawn before the anchored view.
        bool drawnBefore(const ObjectView& plain) const {
            if (&plain == view)
                return tie > 0;
            const int32_t layerOfPlain = plain.sortLayer();
            return layerOfPlain < layer || (layerOfPlain == layer && TokenValue(plain) <= value);
        }
    };
    static Anchor AnchorOf(const ObjectView& view);

    static int32_t TokenValue(const ObjectView& view) {
        const OrderToken* token = view.token();
        return token != nullptr ? token->value() : -1;
    }

private:
    static int32_t CompareInTrees(const ObjectView& a, const ObjectView& b);

    static int32_t ByLayerAndToken(int32_t la, int32_t lb, const ObjectView& a,
                                   const ObjectView& b) {
        if (la != lb)
            return la < lb ? 1 : -1;
        return TokenValue(a) > TokenValue(b) ? -1 : 1;
    }
};

}  // namespace match3
