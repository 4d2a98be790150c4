#pragma once
// Switches whether its tiled object requests its tile.

#include "match3/game/field/action/ActionTarget.h"
#include "match3/game/field/action/FXAction.h"
#include "match3/game/field/tile/ITileObjectBase.h"

namespace match3 {

class FXTile final : public FXAction {
public:
    // The tile is the object seen as a tiled object.
    static FXTile* Make(FieldObject& object, ITileObjectBase& tile, bool flag) {
        return new FXTile(ActionTarget<ITileObjectBase>(object, tile), flag);
    }
    kestrel::FX* clone() override { return new FXTile(tile_, flag_); }

protected:
    void perform(kestrel::FXRunContext&) override {
        if (ITileObjectBase* tile = tile_.get())
            tile->setTileStatus(flag_);
    }

private:
    FXTile(const ActionTarget<ITileObjectBase>& tile, bool flag) : tile_(tile), flag_(flag) {}

    ActionTarget<ITileObjectBase> tile_;
    bool flag_;
};

}  // namespace match3
