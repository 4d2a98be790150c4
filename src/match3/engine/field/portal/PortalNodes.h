#pragma once
// The portal ends of the gravity graph. An end is a straight side of a cell; a link joins a
// source end to a target end and, for chip portals, carries the gravity edge built for it.
// Ends are keyed by 4 x the spiral index of the cell plus the side's straight index, in 64
// bits so that every position the spiral index covers has a distinct key; iteration visits
// the keys in ascending order.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace match3 {

class CellEdge;
class Field;
class PortalNode;
class Side;

class PortalNodeLink {
public:
    // Inserts the link at the head of the source end's source list and of the target end's
    // target list; either end may be none.
    static PortalNodeLink* Make(std::string type, PortalNode* source, PortalNode* target);
    // Unlinks from both lists and returns the link to its pool.
    void dispose();

    std::string type;
    PortalNodeLink* nextSourceLink = nullptr;
    PortalNodeLink* prevSourceLink = nullptr;
    PortalNodeLink* nextTargetLink = nullptr;
    PortalNodeLink* prevTargetLink = nullptr;
    PortalNode* source = nullptr;
    PortalNode* target = nullptr;
    CellEdge* edge = nullptr;
};

class PortalNode {
public:
    static PortalNode* Make(int32_t row, int32_t column, const Side& side);
    // Disposes every link of both lists and returns the end to its pool.
    void dispose();
    // Appends at the end of the list and sets the link's end (snapshot order).
    void appendSource(PortalNodeLink* link);
    void appendTarget(PortalNodeLink* link);

    int32_t row = 0;
    int32_t column = 0;
    const Side* side = nullptr;
    PortalNodeLink* sourceLink = nullptr;
    PortalNodeLink* targetLink = nullptr;
};

class PortalNodes {
public:
    // Raises "assertion_failed" for a diagonal side or a position without a spiral index.
    static int64_t KeyOf(int32_t row, int32_t column, const Side& side);

    explicit PortalNodes(Field& field) : field_(field) {}
    PortalNodes(const PortalNodes&) = delete;
    PortalNodes& operator=(const PortalNodes&) = delete;
    ~PortalNodes() { reset(); }

    void reset();
    PortalNodeLink* addLink(const std::string& type, int32_t sourceRow, int32_t sourceColumn,
                            const Side& sourceSide, int32_t targetRow, int32_t targetColumn,
                            const Side& targetSide);
    PortalNode* findPortal(int32_t row, int32_t column, const Side& side) const;
    PortalNode* createNodeAt(int32_t row, int32_t column, const Side& side);
    void iterate(const std::function<void(PortalNode&)>& callback) const;
    Field& field() const { return field_; }

private:
    Field& field_;
    std::map<int64_t, PortalNode*> nodes_;
};

}  // namespace match3
