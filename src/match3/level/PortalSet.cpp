/*
 * Keeps a plain list of portal pointers, where remove hands the portal back to the caller and
 * reset disposes those still held.
 */
#include "match3/level/PortalSet.h"

#include <algorithm>

#include "match3/level/IPortalVisitor.h"
#include "match3/level/OwnedList.h"
#include "match3/level/Portal.h"

namespace match3 {

void PortalSet::add(Portal* portal) {
    portals_.push_back(portal);
}

void PortalSet::remove(Portal* portal) {
    auto it = std::find(portals_.begin(), portals_.end(), portal);
    if (it != portals_.end())
        portals_.erase(it);
}

void PortalSet::iterate(IPortalVisitor& visitor) {
    // The size is read again at each step and no iterator is held, so a visitor's add may
    // reallocate the list.
    for (size_t i = 0; i < portals_.size(); ++i)
        visitor.visitPortal(*portals_[i]);
}

void PortalSet::reset() {
    OwnedList::DisposeAll(portals_);
}

}  // namespace match3
