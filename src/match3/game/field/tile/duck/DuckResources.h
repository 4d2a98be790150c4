#pragma once
// The duck pictures of a match screen, a resource group of the field resources, and the five
// bath arrangements. Required pictures fall back to the missing-object picture; the composite
// shadows are optional (empty when absent) and the two collect effects are empty without
// their effect symbols.

#include <array>
#include <vector>

#include "display/atlas/DisplayTemplate.h"
#include "display/tree/DisplayObject.h"
#include "match3/game/field/resources/IGameFieldResource.h"
#include "match3/game/field/tile/duck/DuckPlacement.h"

namespace match3 {

class DuckResources final : public IGameFieldResource {
public:
    using Layout = std::vector<DuckPlacement>;
    static const Layout Layout1;
    static const Layout Layout3;
    static const Layout Layout4;
    static const Layout Layout5;
    static const Layout Layout8;
    // The arrangement of a block that started with maxDucks: above 5 Layout8, above 4
    // Layout5, above 3 Layout4, above 1 Layout3, else Layout1.
    static const Layout& LayoutFor(int32_t maxDucks);

    // Logs "Initialized DuckResources" (sender "field-resources") once looked up.
    void initialize(kestrel::ApplicationContext& context, ResourceBuilder& builder) override;

    // Shared pictures, drawn by every bath and duck of the match under their own matrices.
    kestrel::DisplayObjectRef bathBase, bathFront, bathShadow;
    kestrel::DisplayObjectRef duckBody, duckWing, duckShadow, duckReflectBox, duckReflectFront,
        duckEye;
    // Entry i is "CoverDuck_comp_5_shadow_" (5 - i), of the eight set (8 - i).
    std::array<kestrel::DisplayObjectRef, 5> shadows5;
    std::array<kestrel::DisplayObjectRef, 8> shadows8;
    kestrel::DisplayTemplatePtr duckCollectedShine, duckCollected;
};

}  // namespace match3
