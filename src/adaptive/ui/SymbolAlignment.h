#pragma once
// The alignment values of the aligning symbol widgets: required, and listened to by the widget
// so that a change of either repaints it.

#include <string_view>

#include "adaptive/rx/RX.h"

namespace kestrel {

class SymbolAlignment {
public:
    // Raises "<owner> needs an x and a y alignment value" for a missing value.
    static RXValuePtr Listened(IRXListener* listener, RXValuePtr value, std::string_view owner);
};

}  // namespace kestrel
