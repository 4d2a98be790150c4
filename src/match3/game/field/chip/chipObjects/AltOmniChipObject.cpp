/*
 * Make builds the view first, then takes a pooled object and binds the two. From then on update
 * runs the countdown that nudge and showCharge test, and showCharge restarts it. The disposed_
 * flag is checked at both ends: Make expects it set, dispose expects it clear.
 */
#include "match3/game/field/chip/chipObjects/AltOmniChipObject.h"

#include <limits>

#include "error/Error.h"
#include "match3/game/field/chip/ChipLook.h"
#include "match3/game/field/chip/ChipView.h"
#include "match3/game/field/chip/SimpleChipObject.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<AltOmniChipObject>& Pool() {
    return kestrel::FreeList<AltOmniChipObject>::Shared();
}

}  // namespace

AltOmniChipObject* AltOmniChipObject::Make(GameField* field, const Chip& chip) {
    return Make(field, ChipLook::Of(chip));
}

AltOmniChipObject* AltOmniChipObject::Make(GameField* field, const ChipLook& look) {
    // The view table gives the omni's view with its idle particles.
    ChipView* view = SimpleChipObject::CreateChipView(field, look);
    AltOmniChipObject* object = Pool().Take();
    if (!object->disposed_) {
        // No object owns the view yet, so it is given back here before the throw.
        view->dispose();
        throw kestrel::Error("double dispose");
    }
    object->disposed_ = false;
    // A reused object still carries the countdown of its last use.
    object->nextChargeDelay = 0;
    object->initialize(*view);
    return object;
}

void AltOmniChipObject::update(double dt) {
    ChipObject::update(dt);
    nextChargeDelay -= dt;
}

double AltOmniChipObject::nudge() {
    // With a charge at 0 s, a nudge at 2 s finds 1 left and answers NaN; at 3 s it finds 0 and
    // charges.
    if (nextChargeDelay > 0)
        return std::numeric_limits<double>::quiet_NaN();
    showCharge(false);
    return ChargeNudgeDelay;
}

void AltOmniChipObject::showCharge(bool force) {
    if (nextChargeDelay > 0 && !force)
        return;
    runFXWithViewAndContainer(ChargeEffect);
    nextChargeDelay = ChargeDelay;
}

void AltOmniChipObject::dispose() {
    if (!kestrel::FreeList<AltOmniChipObject>::isLive(this) || disposed_)
        throw kestrel::Error("double dispose");
    disposed_ = true;
    destroy();
    Pool().Give(this);
}

}  // namespace match3
