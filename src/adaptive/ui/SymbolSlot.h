#pragma once
// Puts a new symbol in the old one's place among a widget's children: right after the old
// symbol's previous sibling, or first (beneath all others) when the old one was first or there
// was none. The old symbol is only removed, not disposed.

#include "display/tree/DisplayObject.h"

namespace kestrel {

class SymbolSlot {
public:
    // Either symbol may be null.
    static void Replace(DisplayObject& owner, DisplayObject* oldSymbol, DisplayObject* newSymbol);
};

}  // namespace kestrel
