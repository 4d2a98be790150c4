#include "adaptive/ui/SymbolSlot.h"

namespace kestrel {

void SymbolSlot::Replace(DisplayObject& owner, DisplayObject* oldSymbol, DisplayObject* newSymbol) {
    if (oldSymbol == newSymbol)
        return;
    DisplayObject* before = nullptr;
    if (oldSymbol && oldSymbol->parent() == &owner) {
        before = oldSymbol->prevSibling();
        oldSymbol->removeFromParent();
    }
    if (!newSymbol)
        return;
    // The new symbol may already be a child; detached first, it cannot be its own anchor.
    if (before == newSymbol)
        before = newSymbol->prevSibling();
    newSymbol->removeFromParent();
    if (before)
        owner.addChildAfter(newSymbol, before);
    else
        owner.prependChild(newSymbol);
}

}  // namespace kestrel
