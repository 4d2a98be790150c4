/*
 * Fills a table of shared pictures, a row for each exact colour and a column for each level, and
 * lends raw pointers from it. exact_index picks the row both when filling and when reading, which
 * keeps the two matched.
 */
#include "match3/game/field/tile/coloredstone/ColoredStoneResources.h"

#include <algorithm>
#include <string>

#include "log/Logger.h"
#include "match3/game/field/resources/ResourceBuilder.h"

namespace match3 {

void ColoredStoneResources::initialize(kestrel::ApplicationContext&, ResourceBuilder& builder) {
    for (const Color* color : Color::Exacts)
        for (int32_t n = 1; n <= PictureCount; ++n)
            pictures[static_cast<size_t>(color->exact_index())][static_cast<size_t>(n - 1)] =
                builder.createObject("ColoredStone_" + std::string(color->getName()) + "_" +
                                     std::to_string(n));
    kestrel::Log.debug("field-resources", "Initialized ColoredStoneResources");
}

kestrel::DisplayObject* ColoredStoneResources::pictureFor(const Color* color, int32_t level) const {
    // Only exact colours have a row, so this test must come before exact_index is used.
    if (!color || !color->is_exact())
        return nullptr;
    // Level 0 gives the picture ending in _1; a negative level reads the first and one past the
    // end the last.
    return pictures[static_cast<size_t>(color->exact_index())]
                   [static_cast<size_t>(std::clamp(level, 0, PictureCount - 1))]
                       .get();
}

}  // namespace match3
