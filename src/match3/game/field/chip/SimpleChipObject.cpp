/*
 * Turns an engine chip, or a look describing one, into a pooled board object. The overloads that
 * take a chip reduce it to a ChipLook first, so one switch over the look's kind decides the view.
 * The view is made before an object is taken from the pool, and the object then owns it. The
 * disposed_ flag follows the object round that cycle: set while it lies in the pool, cleared while
 * it is in use, and tested at both ends.
 */
#include "match3/game/field/chip/SimpleChipObject.h"

#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/ChipViewKinds.h"
#include "match3/game/field/chip/ChipViewSpecial.h"
#include "match3/game/field/chip/ChipViewStandard.h"
#include "match3/game/field/chip/alt/ChipViewAlt.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<SimpleChipObject>& Pool() {
    return kestrel::FreeList<SimpleChipObject>::Shared();
}

using Idle = ChipViewAlt::Template;
// Reads an idle effect through a pointer to the catalogue's member, so each alternate kind below
// just names its entry. A null field gives an empty template instead of being dereferenced.
Idle IdleOf(const GameField* field, Idle FieldResourceCatalogue::*member) {
    return field ? field->resources.*member : Idle();
}

}  // namespace

ChipView* SimpleChipObject::CreateChipView(GameField* field, const Chip& chip) {
    return CreateChipView(field, ChipLook::Of(chip));
}

// The kinds by the engine chip's class, in the order of the views' table; the colour is the
// engine colour's visual colour, fish the chip's fish mark.
ChipView* SimpleChipObject::CreateChipView(GameField* field, const ChipLook& look) {
    using Kind = ChipLook::Kind;
    using R = FieldResourceCatalogue;
    // There is no default on purpose of the control flow: a kind without a case leaves the switch
    // and reaches the throw at the end, so a caller gets a view or an error and not a null
    // pointer.
    switch (look.kind) {
        case Kind::Normal:
            return ChipViewNormal::Make(look.color, look.fishy);
        case Kind::Bomb:
            return ChipViewBomb::Make(look.color, look.fishy);
        case Kind::LineHorizontal:
            return ChipViewLine::Make(look.color, Direction::Horizontal, look.fishy);
        case Kind::LineVertical:
            return ChipViewLine::Make(look.color, Direction::Vertical, look.fishy);
        case Kind::Mine:
            return ChipViewMine::Make(look.color, look.fishy);
        case Kind::Omni:
            return ChipViewOmni::Make(look.fishy);
        case Kind::Tint:
            // A tint chip always has an exact colour; one without draws the fallback.
            if (look.color != nullptr)
                return ChipViewTint::Make(*look.color, look.fishy);
            // The tint view takes its colour by reference, so a null one has to be caught here;
            // the plain view takes a pointer and accepts the null.
            return ChipViewNormal::Make(nullptr, look.fishy);
        case Kind::Diamond:
            return ChipViewDiamond::Make();
        case Kind::Character:
            return ChipViewCharacter::Make();
        case Kind::Frog:
            return ChipViewFrog::Make(look.color, look.trait, look.level);
        case Kind::Wafer:
            return ChipViewWafer::Make(look.level);
        case Kind::Snail:
            return ChipViewSnail::Make(look.color);
        case Kind::WaterFish:
            return ChipViewBubble::Make(look.color);
        case Kind::Egg:
            return ChipViewEgg::Make(look.level);
        case Kind::Clam:
            return ChipViewClam::Make(look.open);
        case Kind::GrassBall:
            return ChipViewGrassBall::Make(look.type, look.level);
        case Kind::AltMine:
            return ChipViewAltMine::Make(IdleOf(field, &R::altMineIdle));
        case Kind::AltLineHorizontal:
            return ChipViewAltLine::Make(Direction::Horizontal,
                                         IdleOf(field, &R::altLineHorizontalIdle));
        case Kind::AltLineVertical:
            return ChipViewAltLine::Make(Direction::Vertical,
                                         IdleOf(field, &R::altLineVerticalIdle));
        case Kind::AltBomb:
            return ChipViewAltBomb::Make(IdleOf(field, &R::altBombIdle));
        case Kind::AltOmni:
            return ChipViewAltOmni::Make(IdleOf(field, &R::altOmniIdle));
        case Kind::Coin:
            return ChipViewCoin::Make(field ? &field->resources.coinResources() : nullptr);
        case Kind::Cookie:
            return ChipViewCookie::Make(look.level);
        // Drawn with the plain view, and the look's fish mark is not passed on.
        case Kind::Magic:
            return ChipViewNormal::Make(look.color, false);
        case Kind::Food:
        case Kind::Bird:
        case Kind::Other:
            break;
    }
    // Raised while the pool is still untouched, because Make evaluates the view before it calls
    // MakeWithView.
    throw kestrel::Error("unknown engine chip " + look.description);
}

SimpleChipObject* SimpleChipObject::Make(GameField* field, const Chip& chip) {
    return Make(field, ChipLook::Of(chip));
}

SimpleChipObject* SimpleChipObject::Make(GameField* field, const ChipLook& look) {
    return MakeWithView(*CreateChipView(field, look));
}

// The caller gives up the view with this call: it ends up inside the returned object, or is
// disposed before the error is raised.
SimpleChipObject* SimpleChipObject::MakeWithView(ChipView& view) {
    SimpleChipObject* object = Pool().Take();
    if (!object->disposed_) {
        // Handed back to the pool past dispose: it is someone's object still. The view would
        // have no owner.
        view.dispose();
        throw kestrel::Error("double dispose");
    }
    object->disposed_ = false;
    object->initialize(view);
    return object;
}

void SimpleChipObject::dispose() {
    // The pool is asked first, so the flag is read only on an object that the pool reports as
    // live.
    if (!kestrel::FreeList<SimpleChipObject>::isLive(this) || disposed_)
        throw kestrel::Error("double dispose");
    // Marked and torn down before it is given back, since the next Make may take this very object
    // and expects the flag to be set.
    disposed_ = true;
    destroy();
    Pool().Give(this);
}

}  // namespace match3
