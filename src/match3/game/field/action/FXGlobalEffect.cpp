/*
 * Passes the stored name to the field's callback, provided the object still lives.
 */
#include "match3/game/field/action/FXGlobalEffect.h"

#include "match3/game/field/GameField.h"

namespace match3 {

void FXGlobalEffect::perform(kestrel::FXRunContext&) {
    if (field_ && object_.get())
        field_->gameCallback.showGlobalEffect(name_);
}

}  // namespace match3
