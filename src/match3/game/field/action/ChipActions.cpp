// The actions on a chip object's view.
#include "match3/game/field/action/FXSetElevated.h"
#include "match3/game/field/action/FXSetMoving.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/ChipView.h"

namespace match3 {

FXSetElevated* FXSetElevated::Make(ChipObject& chip, bool flag) {
    // The chip is passed twice: once as the field object whose life is checked, once as the typed
    // pointer handed back while it lives.
    return new FXSetElevated(ActionTarget<ChipObject>(chip, chip), flag);
}

void FXSetElevated::perform(kestrel::FXRunContext&) {
    // The view is fetched when the action is performed, not when it is built, and a chip without
    // one is skipped.
    if (ChipObject* chip = chip_.get())
        if (ChipView* view = chip->view())
            view->setElevated(flag_);
}

FXSetMoving* FXSetMoving::Make(ChipObject& chip, bool flag) {
    return new FXSetMoving(ActionTarget<ChipObject>(chip, chip), flag);
}

void FXSetMoving::perform(kestrel::FXRunContext&) {
    ChipObject* chip = chip_.get();
    ChipView* view = chip ? chip->view() : nullptr;
    // A destroyed chip and a chip without a view end here alike.
    if (!view)
        return;
    if (flag_)
        view->addMoving();
    else
        view->removeMoving();
}

}  // namespace match3
