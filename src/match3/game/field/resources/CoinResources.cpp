/*
 * Fetches the coin's pictures by name, then collects numbered animation frames.
 */
#include "match3/game/field/resources/CoinResources.h"

#include "match3/game/field/resources/ResourceBuilder.h"

namespace match3 {

void CoinResources::initialize(kestrel::ApplicationContext&, ResourceBuilder& builder) {
    coin = builder.createObject("ChipCoin");
    shadow = builder.createObject("ChipCoin_shadow");
    for (int32_t n = 1;; ++n) {
        auto frame = builder.createObjectIfExists("ChipCoin_anim_" + std::to_string(n));
        // Numbers must have no gaps: with frames 1, 2 and 4 the loop ends at 3 and keeps two.
        if (!frame)
            break;
        animation.push_back(std::move(frame));
    }
}

}  // namespace match3
