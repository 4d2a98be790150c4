/*
 * Looks up the cage templates through the builder and returns the bars template by count; it holds
 * templates rather than instances, so each cage can have its own objects made from them.
 */
#include "match3/game/field/tile/cage/CageResources.h"

#include <string>

#include "log/Logger.h"
#include "match3/game/field/resources/ResourceBuilder.h"

namespace match3 {

void CageResources::initialize(kestrel::ApplicationContext&, ResourceBuilder& builder) {
    base = builder.getTemplate("CoverCage_base");
    panda = builder.getTemplate("CoverCage_panda");
    flyingPanda = builder.getEffect("CoverCage_pickup");
    for (int32_t n = 1; n <= BarsCount; ++n)
        bars[static_cast<size_t>(n - 1)] = builder.getTemplate("CoverCage_" + std::to_string(n));
    kestrel::Log.debug("field-resources", "Initialized CageResources");
}

const kestrel::DisplayTemplatePtr& CageResources::barsFor(int32_t count) const {
    // A reference is returned, so the null result has to outlive the call. Counts 0 and 6 both
    // give it, while 5 reads slot 4.
    static const kestrel::DisplayTemplatePtr none;
    if (count < 1 || count > BarsCount)
        return none;
    return bars[static_cast<size_t>(count - 1)];
}

}  // namespace match3
