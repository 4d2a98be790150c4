/*
 * Looks up the dig marker's pictures and effects by fixed symbol names.
 */
#include "match3/game/field/resources/DigMarkerResources.h"

#include "match3/game/field/resources/ResourceBuilder.h"

namespace match3 {

void DigMarkerResources::initialize(ResourceBuilder& builder) {
    background = builder.createObject("DigMarker_background");
    // The symbol's name differs from the member's here, so search for both when renaming.
    foreground = builder.createObject("DigMarker_case");
    arrow = builder.createObject("DigMarker_arrow");
    rope = builder.createObject("DigMarker_rope");
    shadow = builder.createObject("DigMarker_shadow");
    // Effects are kept as templates, unlike the pictures above, which are instances.
    sparks_effect = builder.getEffect("DigMarkerSparks");
    shine_effect = builder.getEffect("DigMarkerHighlight");
}

}  // namespace match3
