/*
 * Gives each property its own reader over the one shared block value, so a change of the held
 * block needs no step here.
 */
#include "adaptive/layout/ProxyBlock.h"

#include "adaptive/layout/details/RXBlockGetProperty.h"

namespace kestrel {

RXValuePtr ProxyBlock::makeProperty(Property property) {
    return std::make_shared<RXBlockGetProperty>(block_, property);
}

}  // namespace kestrel
