/*
 * Draws a chip as one picture looked up by the kind and colour of its look, between the back and
 * front of the bubble that the base class draws. Make fills a view from the pool, doOwnRender
 * picks the picture anew on each call, and dispose returns the view. The fish flag exists twice:
 * the base's copy is the live one, the look's copy is the value given to Make.
 */
#include "match3/game/field/chip/ChipViewPlain.h"

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/level/Color.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<ChipViewPlain>& Pool() {
    return kestrel::FreeList<ChipViewPlain>::Immortal();
}

}  // namespace

ChipViewPlain* ChipViewPlain::Make(const ChipLook& look) {
    ChipViewPlain* view = Pool().Take();
    view->initializeMundane(look.fishy);
    view->look_ = look;
    return view;
}

kestrel::DisplayObject* ChipViewPlain::picture(const GameField& field) const {
    const MundaneChipResources& set = getResources(field);
    const MundaneChipResources::ChipList* list = nullptr;
    switch (look_.kind) {
        case ChipLook::Kind::Normal:
            list = &set.normalChips;
            break;
        case ChipLook::Kind::Bomb:
            list = &set.bombChips;
            break;
        case ChipLook::Kind::LineHorizontal:
            list = &set.lineHorChips;
            break;
        case ChipLook::Kind::LineVertical:
            list = &set.lineVerChips;
            break;
        case ChipLook::Kind::Mine:
            list = &set.mineChips;
            break;
        case ChipLook::Kind::Omni:
            return set.omniChip.get();
        case ChipLook::Kind::Tint:
            list = &set.tintBombChips;
            break;
        default:
            break;
    }
    // Stays null for a kind with no list, a chip without colour or an empty slot in the list; all
    // three end at the fallback.
    kestrel::DisplayObject* shown = nullptr;
    if (list != nullptr && look_.color != nullptr)
        shown = (*list)[static_cast<size_t>(look_.color->get_index())].get();
    return shown != nullptr ? shown : field.resources.missingObject.get();
}

void ChipViewPlain::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    renderBubblePre(field, render);
    pushContentsMatrix(field, render);
    render.render(picture(*field));
    popContentsMatrix(field, render);
    renderBubblePost(field, render);
}

ObjectView* ChipViewPlain::clone() const {
    ChipLook look = look_;
    // The base's flag may have been cleared since Make, so copying look_ alone would bring back a
    // burst bubble.
    look.fishy = fishy;
    return Make(look);
}

void ChipViewPlain::dispose() {
    // Checked before destroy, so a second dispose throws with the idle view untouched.
    if (!kestrel::FreeList<ChipViewPlain>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
