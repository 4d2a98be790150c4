/*
 * Checks that an alignment value is present, subscribes the listener and hands the value back, so
 * a constructor can store it in its initialiser list.
 */
#include "adaptive/ui/SymbolAlignment.h"

#include <string>

#include "error/Error.h"

namespace kestrel {

RXValuePtr SymbolAlignment::Listened(IRXListener* listener, RXValuePtr value,
                                     std::string_view owner) {
    if (!value)
        throw Error(std::string(owner) + " needs an x and a y alignment value");
    value->listen(listener);
    return value;
}

}  // namespace kestrel
