/*
 * Draws the four coloured kinds through one shared routine, ChipViewColored::doOwnRender, which
 * asks the kind for its picture list, its name and whether it wobbles. Each Make takes a view from
 * the kind's pool and sets colour and fish flag through initializeColored; the line also keeps its
 * direction.
 */
#include "match3/game/field/chip/ChipViewStandard.h"

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/ChipPictures.h"
#include "match3/game/field/chip/ChipViewPool.h"
#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "utils/FreeList.h"

namespace match3 {

using chipview::GiveBack;
using chipview::Pool;

void ChipViewColored::initializeColored(const Color* color, bool fish) {
    initializeMundane(fish);
    color_ = color;
}

void ChipViewColored::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    renderBubblePre(field, render);
    // Asked again after drawing, so wobbles() must give the same answer both times; otherwise a
    // matrix would be pushed without its pop, or popped without a push.
    if (wobbles())
        pushContentsMatrix(field, render);
    render.render(ChipColorPicture(*field, pictures(getResources(*field)), color_, kindName()));
    if (wobbles())
        popContentsMatrix(field, render);
    renderBubblePost(field, render);
}

ChipViewNormal* ChipViewNormal::Make(const Color* color, bool fishy) {
    ChipViewNormal* view = Pool<ChipViewNormal>().Take();
    view->initializeColored(color, fishy);
    return view;
}

ObjectView* ChipViewNormal::clone() const {
    // Passes the colour and fish flag as they are now, so a chip whose bubble has burst gives a
    // clone without one. The clone's bubble starts at a new random phase.
    return Make(color_, fishy);
}

void ChipViewNormal::dispose() {
    // The static type of this selects the pool, which is why each kind has its own dispose instead
    // of sharing one in the base.
    GiveBack(this);
}

ChipViewBomb* ChipViewBomb::Make(const Color* color, bool fishy) {
    ChipViewBomb* view = Pool<ChipViewBomb>().Take();
    view->initializeColored(color, fishy);
    return view;
}

ObjectView* ChipViewBomb::clone() const {
    return Make(color_, fishy);
}

void ChipViewBomb::dispose() {
    GiveBack(this);
}

ChipViewMine* ChipViewMine::Make(const Color* color, bool fishy) {
    ChipViewMine* view = Pool<ChipViewMine>().Take();
    view->initializeColored(color, fishy);
    return view;
}

ObjectView* ChipViewMine::clone() const {
    return Make(color_, fishy);
}

void ChipViewMine::dispose() {
    GiveBack(this);
}

ChipViewLine* ChipViewLine::Make(const Color* color, const Direction& direction, bool fishy) {
    ChipViewLine* view = Pool<ChipViewLine>().Take();
    view->initializeColored(color, fishy);
    // Keeps the address, so the direction must outlive the view.
    view->direction_ = &direction;
    return view;
}

const MundaneChipResources::ChipList& ChipViewLine::pictures(
    const MundaneChipResources& set) const {
    // Compares identity, not value: a copy of Vertical would be drawn as horizontal, as is every
    // other direction.
    return direction_ == &Direction::Vertical ? set.lineVerChips : set.lineHorChips;
}

ObjectView* ChipViewLine::clone() const {
    return Make(color_, *direction_, fishy);
}

void ChipViewLine::dispose() {
    GiveBack(this);
}

}  // namespace match3
