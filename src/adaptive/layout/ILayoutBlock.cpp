/*
 * Maps a numeric property code to the matching getter, so a caller that holds only a number
 * reaches the same value object as a direct call.
 */
#include "adaptive/layout/ILayoutBlock.h"

#include "error/Error.h"

namespace kestrel {

const RXValuePtr& ILayoutBlock::getProperty(int32_t property) {
    switch (property) {
        case Left:
            return getLeft();
        case Right:
            return getRight();
        case Top:
            return getTop();
        case Bottom:
            return getBottom();
        case Width:
            return getWidth();
        case Height:
            return getHeight();
        case ContentWidth:
            return getContentWidth();
        case ContentHeight:
            return getContentHeight();
        case ContentScale:
            return getContentScale();
        case RCS:
            return getRCS();
        // The parameter is a plain integer, so codes outside the enumeration can arrive, and there
        // is no value to return a reference to.
        default:
            throw Error("invalid property index");
    }
}

}  // namespace kestrel
