/*
 * Makes, draws and recycles four kinds of chip view. A view starts in Make, which takes it from
 * its kind's pool and sets its state anew, and ends in dispose, which hands it back to that same
 * pool. The omni and tint kinds draw their picture between the back and front passes of the
 * bubble, while the levelled kinds share one template and draw the picture directly.
 */
#include "match3/game/field/chip/ChipViewKinds.h"

#include <algorithm>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/ChipPictures.h"
#include "match3/game/field/chip/ChipViewPool.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/level/Color.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

using chipview::GiveBack;
using chipview::Pool;

// A coloured picture inside the bubble.
void RenderInBubble(const ChipViewMundane& view, GameField* field, kestrel::Render2D& render,
                    kestrel::DisplayObject* picture) {
    // The order is the depth: bubble body, picture, then the front pass over it. The contents
    // matrix is popped before the front pass so that its stretch and turn don't reach the bubble.
    // For a chip without a bubble the four helper calls do nothing and only the picture is drawn.
    view.renderBubblePre(field, render);
    view.pushContentsMatrix(field, render);
    render.render(picture);
    view.popContentsMatrix(field, render);
    view.renderBubblePost(field, render);
}

}  // namespace

// With 5 pictures, level 7 gives 4 and level -1 gives 0. count must be at least 1, since
// std::clamp is undefined when its upper bound is below the lower.
int32_t ChipPictureIndex(int32_t level, int32_t count) {
    return std::clamp(level, 0, count - 1);
}

ChipViewOmni* ChipViewOmni::Make(bool fishy) {
    ChipViewOmni* view = Pool<ChipViewOmni>().Take();
    view->initializeMundane(fishy);
    return view;
}

void ChipViewOmni::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    RenderInBubble(*this, field, render, getResources(*field).omniChip.get());
}

ObjectView* ChipViewOmni::clone() const {
    return Make(fishy);
}

void ChipViewOmni::dispose() {
    GiveBack(this);
}

ChipViewTint* ChipViewTint::Make(const Color& color, bool fishy) {
    ChipViewTint* view = Pool<ChipViewTint>().Take();
    view->initializeMundane(fishy);
    // Only the address is kept, here and in paint, so the colour must outlive the view's use of
    // it. Colour and open state are set on every Make so that nothing of an earlier use shows.
    view->color_ = &color;
    view->opened_ = false;
    return view;
}

void ChipViewTint::on_message(const std::string& tag, const std::string& action) {
    ChipViewMundane::on_message(tag, action);
    if (tag == "open")
        opened_ = true;
}

void ChipViewTint::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    const MundaneChipResources& set = getResources(*field);
    RenderInBubble(*this, field, render,
                   ChipColorPicture(*field, opened_ ? set.tintBombChipsOpen : set.tintBombChips,
                                    color_, "ChipViewTint"));
}

ObjectView* ChipViewTint::clone() const {
    return Make(*color_, fishy);
}

void ChipViewTint::dispose() {
    GiveBack(this);
}

template <class Kind>
Kind* LevelledChipView<Kind>::Make(int32_t level) {
    Kind* view = Pool<Kind>().Take();
    view->initializeChip();
    view->level = level;
    return view;
}

template <class Kind>
void LevelledChipView<Kind>::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    // Kind::Pictures is a pointer to a member of the resources, so each kind selects its own list
    // at compile time.
    render.render(ChipLevelPicture(*field, field->resources.*Kind::Pictures, level, Kind::Name));
}

template <class Kind>
void LevelledChipView<Kind>::dispose() {
    // The cast to the final kind selects that kind's pool, the one Make took the view from.
    GiveBack(static_cast<Kind*>(this));
}

// The template's members are defined in this file only, so a further levelled kind needs its own
// line here to link.
template class LevelledChipView<ChipViewEgg>;
template class LevelledChipView<ChipViewCookie>;

}  // namespace match3
