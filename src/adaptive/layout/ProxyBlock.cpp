#include "adaptive/layout/ProxyBlock.h"

#include "adaptive/layout/details/RXBlockGetProperty.h"

namespace kestrel {

const RXValuePtr& ProxyBlock::property(Property property) {
    RXValuePtr& slot = properties_[property];
    if (!slot)
        slot = std::make_shared<RXBlockGetProperty>(block_, property);
    return slot;
}

}  // namespace kestrel
