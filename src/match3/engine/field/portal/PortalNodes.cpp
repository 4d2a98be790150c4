/*
 * Keeps the portal ends of a field in an ordered map and the links between them in intrusive
 * lists. A link sits in two doubly linked lists at once, its source end's and its target end's,
 * each with its own next and prev pair. Ends are made on first use and stay in the map until reset
 * disposes them, which disposes their links too.
 */
#include "match3/engine/field/portal/PortalNodes.h"

#include "match3/engine/Match3Engine.h"
#include "match3/level/Side.h"
#include "math/MathExt.h"
#include "utils/FreeList.h"

namespace match3 {

PortalNodeLink* PortalNodeLink::Make(std::string type, PortalNode* source, PortalNode* target) {
    PortalNodeLink* link = kestrel::FreeList<PortalNodeLink>::Shared().Take();
    link->type = std::move(type);
    link->prevSourceLink = link->prevTargetLink = nullptr;
    link->nextSourceLink = link->nextTargetLink = nullptr;
    link->source = source;
    link->target = target;
    link->edge = nullptr;
    if (source) {
        link->nextSourceLink = source->sourceLink;
        if (source->sourceLink)
            source->sourceLink->prevSourceLink = link;
        source->sourceLink = link;
    }
    if (target) {
        link->nextTargetLink = target->targetLink;
        if (target->targetLink)
            target->targetLink->prevTargetLink = link;
        target->targetLink = link;
    }
    return link;
}

void PortalNodeLink::dispose() {
    // A link with no previous neighbour is the head, so the end's own head pointer moves on to the
    // next link; otherwise the neighbour is joined past it.
    if (source) {
        (prevSourceLink ? prevSourceLink->nextSourceLink : source->sourceLink) = nextSourceLink;
        if (nextSourceLink)
            nextSourceLink->prevSourceLink = prevSourceLink;
    }
    if (target) {
        (prevTargetLink ? prevTargetLink->nextTargetLink : target->targetLink) = nextTargetLink;
        if (nextTargetLink)
            nextTargetLink->prevTargetLink = prevTargetLink;
    }
    source = target = nullptr;
    prevSourceLink = nextSourceLink = prevTargetLink = nextTargetLink = nullptr;
    edge = nullptr;
    type.clear();
    kestrel::FreeList<PortalNodeLink>::Shared().Give(this);
}

PortalNode* PortalNode::Make(int32_t row, int32_t column, const Side& side) {
    PortalNode* node = kestrel::FreeList<PortalNode>::Shared().Take();
    node->row = row;
    node->column = column;
    // Keeps the address of the side, not a copy, so the Side must outlive the node.
    node->side = &side;
    node->sourceLink = node->targetLink = nullptr;
    return node;
}

void PortalNode::dispose() {
    // Each dispose takes the link out of this list, which moves the head on until the list is
    // empty. It also leaves the far end's list, so no other node keeps a pointer to it.
    while (sourceLink)
        sourceLink->dispose();
    while (targetLink)
        targetLink->dispose();
    kestrel::FreeList<PortalNode>::Shared().Give(this);
}

void PortalNode::appendSource(PortalNodeLink* link) {
    link->source = this;
    link->nextSourceLink = nullptr;
    // Walks to the tail, so the cost grows with the list. The link must not be in a source list
    // already, because its old neighbours are not mended here.
    PortalNodeLink* last = sourceLink;
    while (last && last->nextSourceLink)
        last = last->nextSourceLink;
    link->prevSourceLink = last;
    (last ? last->nextSourceLink : sourceLink) = link;
}

void PortalNode::appendTarget(PortalNodeLink* link) {
    link->target = this;
    link->nextTargetLink = nullptr;
    PortalNodeLink* last = targetLink;
    while (last && last->nextTargetLink)
        last = last->nextTargetLink;
    link->prevTargetLink = last;
    (last ? last->nextTargetLink : targetLink) = link;
}

int64_t PortalNodes::KeyOf(int32_t row, int32_t column, const Side& side) {
    Match3Engine::Assert(side.straight, "portal side must be straight");
    Match3Engine::Assert(kestrel::MathExt::IsInSpiralRange(row, column),
                         "portal position out of range");
    // Spiral index 5 with straight index 2 gives 5 * 4 + 2 = 22. Widening comes before the
    // multiplication, so the product is not computed in 32 bits.
    return int64_t{kestrel::MathExt::NormalToSpiral(row, column)} * 4 + side.straightIndex();
}

void PortalNodes::reset() {
    for (auto& [key, node] : nodes_)
        node->dispose();
    nodes_.clear();
}

PortalNodeLink* PortalNodes::addLink(const std::string& type, int32_t sourceRow,
                                     int32_t sourceColumn, const Side& sourceSide,
                                     int32_t targetRow, int32_t targetColumn,
                                     const Side& targetSide) {
    // Both ends are found or made first. Calling again with the same ends adds another link, as
    // nothing here looks for duplicates.
    PortalNode* source = createNodeAt(sourceRow, sourceColumn, sourceSide);
    PortalNode* target = createNodeAt(targetRow, targetColumn, targetSide);
    return PortalNodeLink::Make(type, source, target);
}

PortalNode* PortalNodes::findPortal(int32_t row, int32_t column, const Side& side) const {
    // Tested before KeyOf, which would assert on the same input, so a lookup at an impossible
    // place simply finds nothing.
    if (!side.straight || !kestrel::MathExt::IsInSpiralRange(row, column))
        return nullptr;
    auto it = nodes_.find(KeyOf(row, column, side));
    return it == nodes_.end() ? nullptr : it->second;
}

PortalNode* PortalNodes::createNodeAt(int32_t row, int32_t column, const Side& side) {
    // The map inserts a null pointer for a new key, and the reference lets the new node go into
    // that slot without a second lookup.
    PortalNode*& node = nodes_[KeyOf(row, column, side)];
    if (!node)
        node = PortalNode::Make(row, column, side);
    return node;
}

void PortalNodes::iterate(const std::function<void(PortalNode&)>& callback) const {
    // The callback must not call reset, which would invalidate the iterator of this loop.
    for (const auto& [key, node] : nodes_)
        callback(*node);
}

}  // namespace match3
