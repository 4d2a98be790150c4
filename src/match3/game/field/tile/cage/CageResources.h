#pragma once
// The cage pictures of a match screen, a resource group of the field resources: the back and
// the panda, the flying panda released by a cage that goes without score, and the bars
// pictures for 1 to 5 bars. Missing symbols give the fallback template with the builder's
// warning.

#include <array>

#include "display/atlas/DisplayTemplate.h"
#include "match3/game/field/resources/IGameFieldResource.h"

namespace match3 {

class CageResources final : public IGameFieldResource {
public:
    static constexpr int32_t BarsCount = 5;

    void initialize(kestrel::ApplicationContext& context, ResourceBuilder& builder) override;

    // The bars picture for the count, 1 to 5; null outside.
    const kestrel::DisplayTemplatePtr& barsFor(int32_t count) const;

    kestrel::DisplayTemplatePtr base;
    kestrel::DisplayTemplatePtr panda;
    kestrel::DisplayTemplatePtr flyingPanda;
    std::array<kestrel::DisplayTemplatePtr, BarsCount> bars;
};

}  // namespace match3
