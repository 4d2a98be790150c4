#pragma once
// The portal ends of the gravity graph.

namespace match3 {

class Field;

class PortalNodes {
public:
    explicit PortalNodes(Field& field) : field_(field) {}
    PortalNodes(const PortalNodes&) = delete;
    PortalNodes& operator=(const PortalNodes&) = delete;
    void reset() {}
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
