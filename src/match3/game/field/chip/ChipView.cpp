/*
 * Keeps a chip's sort layer in step with its state: each setter stores its value and then has
 * chooseLayer work out the layer afresh from all of them, so the order in which states come and go
 * doesn't matter.
 */
#include "match3/game/field/chip/ChipView.h"

#include "match3/game/field/view/SortLayer.h"
#include "math/AABB.h"

namespace match3 {

// The flags are written directly and the layer chosen once at the end, after the object view's own
// state is fresh.
void ChipView::initializeChip() {
    initializeObjectView();
    bounded_ = false;
    elevated_ = false;
    portaling_ = false;
    defaultSortLayer_ = SortLayer::Chip;
    chooseLayer();
}

void ChipView::setElevated(bool flag) {
    elevated_ = flag;
    chooseLayer();
}

void ChipView::setBounded(bool flag) {
    bounded_ = flag;
    chooseLayer();
}

void ChipView::setPortaling(bool flag) {
    portaling_ = flag;
    chooseLayer();
}

void ChipView::setDefaultSortLayer(int32_t layer) {
    defaultSortLayer_ = layer;
    chooseLayer();
}

void ChipView::paint(const Color&) {}

void ChipView::getAABB(const kestrel::Matrix2D& matrix, kestrel::AABB& box) const {
    // All four corners are transformed, since under a rotation any of them may be the outermost.
    // The box is extended and not reset, so what it already covers stays covered.
    for (const double x : {-StencilHalfSize, StencilHalfSize}) {
        for (const double y : {-StencilHalfSize, StencilHalfSize})
            box.extendTransformed(matrix, x, y);
    }
}

// The argument is unused because chooseLayer asks moving(), which must already give the new state
// when this runs.
void ChipView::onMovingChanged(bool) {
    chooseLayer();
}

void ChipView::chooseLayer() {
    if (elevated_)
        setSortLayer(SortLayer::ChipElevated);
    else if (bounded_)
        setSortLayer(SortLayer::ChipUnderCover);
    else if (portaling_)
        setSortLayer(SortLayer::ChipPortaling);
    else if (moving())
        setSortLayer(SortLayer::ChipMoving);
    else
        setSortLayer(defaultSortLayer_);
}

}  // namespace match3
