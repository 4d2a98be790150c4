/*
 * Draws a drill from shared pictures, turned to face its side. The owner writes phase and the
 * count; doOwnRender turns the phase into two neighbouring bit pictures through BitsOf, lays the
 * second over the first, and then draws the core on top. Views come from a pool, so Make sets
 * every field and dispose gives the view back.
 */
#include "match3/game/field/tile/drill/DrillView.h"

#include <cmath>
#include <numbers>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Color.h"
#include "match3/level/Side.h"
#include "math/Matrix2D.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<DrillView>& Pool() {
    return kestrel::FreeList<DrillView>::Shared();
}

}  // namespace

DrillView* DrillView::Make(const Color* color, const Side* side, int32_t count) {
    DrillView* view = Pool().Take();
    view->initializeTileView(SortLayer::CoverDrill);
    view->color_ = color;
    view->side_ = side;
    view->count_ = count;
    view->phase = 0;
    view->registered = false;
    return view;
}

// With 14 pictures a phase of 13.25 gives first 13, second 0 and alpha 0.25, so the last picture
// fades into the first. A phase of -0.5 wraps to 13.5.
DrillView::BitPictures DrillView::BitsOf(double phase, int32_t n) {
    BitPictures bits;
    // A theme without bit pictures draws no bit.
    if (n <= 0 || !std::isfinite(phase))
        return bits;
    double p = std::fmod(phase, static_cast<double>(n));
    if (p < 0)
        p += n;
    int32_t i = static_cast<int32_t>(std::floor(p));
    // A tiny negative phase plus n can round to n itself, one past the last picture, hence the
    // clamp.
    i = i < 0 ? 0 : (i > n - 1 ? n - 1 : i);
    bits.first = i;
    bits.second = (i + 1) % n;
    bits.alpha = p - std::floor(p);
    return bits;
}

void DrillView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (!field || !side_)
        return;
    const GameFieldResources& resources = field->resources;
    const double cellSize = field->constants.CellSize;
    // The pictures point up when unturned: offsets of column 0 and row -1 give a turn of 0, and
    // column 1 with row 0 gives a quarter turn.
    const double turn = std::atan2(static_cast<double>(side_->offsetRow),
                                   static_cast<double>(side_->offsetColumn)) +
                        std::numbers::pi / 2;
    kestrel::Matrix2D bit;
    // Moved before it is turned, so the one-cell shift swings round with the side.
    bit.translate(0, -cellSize);
    bit.rotate(turn);
    const auto& pictures = resources.coverDrillBit;
    const BitPictures bits = BitsOf(phase, static_cast<int32_t>(pictures.size()));
    if (bits.first >= 0) {
        render.pushMatrix(bit);
        if (kestrel::DisplayObject* first = pictures[bits.first].get())
            render.render(first);
        // The first picture stays at full alpha beneath, so the bit does not turn see-through
        // halfway through the fade.
        if (kestrel::DisplayObject* second = pictures[bits.second].get()) {
            render.pushColor(1, 1, 1, bits.alpha, 1);
            render.render(second);
            render.popColor();
        }
        render.popMatrix();
    }
    kestrel::Matrix2D core;
    core.rotate(turn);
    // Without a colour the first core picture is used; an index beyond the list draws no core.
    const size_t colour = color_ ? static_cast<size_t>(color_->get_index()) : 0;
    if (colour < resources.coverDrillCore.size())
        if (kestrel::DisplayObject* shown = resources.coverDrillCore[colour].get()) {
            render.pushMatrix(core);
            render.render(shown);
            render.popMatrix();
        }
}

ObjectView* DrillView::clone() const {
    DrillView* copy = Make(color_, side_, count_);
    // Make has just reset these two, so they are copied afterwards.
    copy->phase = phase;
    copy->registered = registered;
    return copy;
}

void DrillView::dispose() {
    if (!kestrel::FreeList<DrillView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

std::string DrillView::labelText() const {
    return std::to_string(count_);
}

}  // namespace match3
