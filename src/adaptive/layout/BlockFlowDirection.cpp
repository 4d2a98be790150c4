/*
 * Ties each flow direction to the side it starts from and derives its axis and sense from that
 * side alone.
 */
#include "adaptive/layout/BlockFlowDirection.h"

#include "adaptive/layout/BlockSide.h"
#include "adaptive/layout/details/BlockAxis.h"

namespace kestrel {

// Construction only binds a reference to the side and reads nothing from it, so the order in which
// the two files' statics are initialised does not matter here.
const BlockFlowDirection BlockFlowDirection::LeftToRight("left-to-right", BlockSide::Left);
const BlockFlowDirection BlockFlowDirection::RightToLeft("right-to-left", BlockSide::Right);
const BlockFlowDirection BlockFlowDirection::TopToBottom("top-to-bottom", BlockSide::Top);
const BlockFlowDirection BlockFlowDirection::BottomToTop("bottom-to-top", BlockSide::Bottom);

const BlockFlowDirection* BlockFlowDirection::Find(std::string_view id) {
    for (const BlockFlowDirection* direction :
         {&LeftToRight, &RightToLeft, &TopToBottom, &BottomToTop})
        if (direction->id_ == id)
            return direction;
    return nullptr;
}

bool BlockFlowDirection::horizontal() const {
    return &BlockAxis::Of(start_) == &BlockAxis::Horizontal;
}

// Right and bottom are the high edges of their axes, so flows starting there count as reversed.
bool BlockFlowDirection::reversed() const {
    return !BlockAxis::IsLow(start_);
}

}  // namespace kestrel
