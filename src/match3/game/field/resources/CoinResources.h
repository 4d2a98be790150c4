#pragma once
// The coin chip: its picture and shadow (fallback with a warning when missing) and the
// animation frames ChipCoin_anim_1, _2, ... up to the first missing one.

#include <vector>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/resources/IGameFieldResource.h"

namespace match3 {

class CoinResources final : public IGameFieldResource {
public:
    // The context is not used.
    void initialize(kestrel::ApplicationContext& context, ResourceBuilder& builder) override;

    kestrel::DisplayObjectRef coin;
    kestrel::DisplayObjectRef shadow;
    std::vector<kestrel::DisplayObjectRef> animation;
};

}  // namespace match3
