/*
 * Fills an array of shared pictures through the builder, then lends raw pointers from it by level.
 * The array keeps ownership, and initialize must run before a picture is asked for.
 */
#include "match3/game/field/tile/bush/BushResources.h"

#include <algorithm>
#include <string>

#include "log/Logger.h"
#include "match3/game/field/resources/ResourceBuilder.h"

namespace match3 {

void BushResources::initialize(kestrel::ApplicationContext&, ResourceBuilder& builder) {
    for (int32_t n = 1; n <= PictureCount; ++n)
        pictures[static_cast<size_t>(n - 1)] =
            builder.createObject("CoverBush_" + std::to_string(n));
    kestrel::Log.debug("field-resources", "Initialized BushResources");
}

kestrel::DisplayObject* BushResources::pictureFor(int32_t level) const {
    // A level of -1 reads slot 0 and a level of 7 reads slot 4, so no level indexes outside the
    // array.
    return pictures[static_cast<size_t>(std::clamp(level, 0, PictureCount - 1))].get();
}

}  // namespace match3
