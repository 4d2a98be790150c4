/*
 * Builds the fixed seat tables for ducks in a bath, picks one by duck count, and looks up the
 * pictures and effect templates that baths and ducks share. Seat order is part of the data:
 * DucksPieceObject fills a table from index 0 and takes ducks off from the highest filled index.
 * The tables are vectors filled during static initialization, so a static initializer in another
 * source file must not read them.
 */
#include "match3/game/field/tile/duck/DuckResources.h"

#include <string>

#include "log/Logger.h"
#include "match3/game/field/resources/ResourceBuilder.h"

namespace match3 {

namespace {

using P = DuckPlacement;

}  // namespace

const DuckResources::Layout DuckResources::Layout1 = {P::Create(8, 35.5)};

// The seat at the end empties first: from a full block the duck at (42, 7.5) leaves before the one
// at (-39, 7.5), and the one at (8, 70) stays longest. Reordering entries changes which duck a hit
// removes.
const DuckResources::Layout DuckResources::Layout3 = {P::Create(8, 70), P::Create(-39, 7.5),
                                                      P::Create(42, 7.5)};

const DuckResources::Layout DuckResources::Layout4 = {P::Create(-39, 67), P::Create(42, 67),
                                                      P::Create(-39, 7.5), P::Create(42, 7.5)};

const DuckResources::Layout DuckResources::Layout5 = {
    P::Create(-39, 79),
    P::Create(42, 79),
    P::Create(5, 34).withExtraShadow(P::EXTRA_SHADOW_SOURCE_5, 3, 1, 49),
    P::Create(-39, -11.5).withExtraShadow(P::EXTRA_SHADOW_SOURCE_5, 2, -20, -11),
    P::Create(42, -11.5).withExtraShadow(P::EXTRA_SHADOW_SOURCE_5, 1, 9, -3),
};

const DuckResources::Layout DuckResources::Layout8 = {
    P::Create(-39, 80.5),
    P::Create(43, 80.5),
    P::Create(7, 54.5).withExtraShadow(P::EXTRA_SHADOW_SOURCE_8, 6, 5, 56),
    P::Create(-39, 26.5).withExtraShadow(P::EXTRA_SHADOW_SOURCE_8, 5, -22, 26),
    P::Create(43, 26.5).withExtraShadow(P::EXTRA_SHADOW_SOURCE_8, 4, 20, 30),
    P::Create(7, 1).withExtraShadow(P::EXTRA_SHADOW_SOURCE_8, 3, 10, 4),
    P::Create(-39, -27.5)
        .withReflectionMode(P::REFLECTION_MODE_FRONT)
        .withExtraShadow(P::EXTRA_SHADOW_SOURCE_8, 2, -27, -25.5),
    P::Create(43, -27.5)
        .withReflectionMode(P::REFLECTION_MODE_FRONT)
        .withExtraShadow(P::EXTRA_SHADOW_SOURCE_8, 1, 24, -23),
};

// Up to 8, the result has at least as many seats as asked for, sometimes more: 2 gets the three
// seats of Layout3, and 6 or 7 gets Layout8. Zero and negative counts get the single seat. Counts
// above 8 still get eight seats, so a caller must clamp before it uses a count as a seat index.
const DuckResources::Layout& DuckResources::LayoutFor(int32_t maxDucks) {
    if (maxDucks > 5)
        return Layout8;
    if (maxDucks > 4)
        return Layout5;
    if (maxDucks > 3)
        return Layout4;
    if (maxDucks > 1)
        return Layout3;
    return Layout1;
}

void DuckResources::initialize(kestrel::ApplicationContext&, ResourceBuilder& builder) {
    bathBase = builder.createObject("CoverDuck_bath_base");
    bathFront = builder.createObject("CoverDuck_bath_front");
    bathShadow = builder.createObject("CoverDuck_bath_shadow");
    duckBody = builder.createObject("CoverDuck_duck_body");
    duckWing = builder.createObject("CoverDuck_duck_wing");
    duckShadow = builder.createObject("CoverDuck_duck_shadow");
    duckReflectBox = builder.createObject("CoverDuck_duck_reflect");
    duckReflectFront = builder.createObject("CoverDuck_reflect_front");
    duckEye = builder.createObject("CoverDuck_duck_eye");
    // The 5 has to follow the array size: i = 0 asks for shadow 5 and i = 4 for shadow 1. The
    // subtraction is unsigned, so an i above 5 would wrap to a huge number.
    for (size_t i = 0; i < shadows5.size(); ++i)
        shadows5[i] =
            builder.createObjectIfExists("CoverDuck_comp_5_shadow_" + std::to_string(5 - i));
    for (size_t i = 0; i < shadows8.size(); ++i)
        shadows8[i] =
            builder.createObjectIfExists("CoverDuck_comp_8_shadow_" + std::to_string(8 - i));
    // Optional: without them no collected-duck effect is made and the pickup starts at the
    // block.
    duckCollectedShine = builder.findTemplate("Effects.CoverDuckCollectShine");
    duckCollected = builder.findTemplate("Effects.CoverDuckCollect");
    kestrel::Log.debug("field-resources", "Initialized DuckResources");
}

}  // namespace match3
