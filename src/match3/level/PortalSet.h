#pragma once
// The portals of the main field in insertion order, owned by the set. The same link may be
// present twice.

#include <cstdint>
#include <vector>

namespace match3 {

class IPortalVisitor;
class Portal;

class PortalSet {
public:
    PortalSet() = default;
    PortalSet(const PortalSet&) = delete;
    PortalSet& operator=(const PortalSet&) = delete;
    ~PortalSet() { reset(); }

    // Appends; the set takes ownership.
    void add(Portal* portal);
    // Takes out the first entry that is this portal, without disposing it.
    void remove(Portal* portal);
    // A portal added or removed by the visitor takes effect for the rest of the visit.
    void iterate(IPortalVisitor& visitor);
    // Disposes every portal, last first.
    void reset();
    // Exchanges the portals of the two sets.
    void swap(PortalSet& other) { portals_.swap(other.portals_); }
    int32_t get_count() const { return static_cast<int32_t>(portals_.size()); }

private:
    std::vector<Portal*> portals_;
};

}  // namespace match3
