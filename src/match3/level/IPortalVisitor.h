#pragma once
// Visits the portals of a PortalSet in insertion order.

namespace match3 {

class Portal;

class IPortalVisitor {
public:
    virtual ~IPortalVisitor() = default;
    virtual void visitPortal(Portal& portal) = 0;
};

}  // namespace match3
