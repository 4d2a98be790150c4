#pragma once
// The coloured stone pictures of a match screen, a resource group of the field resources.
//
// First cut: initialize records that it ran with the debug line "Initialized ColoredStoneResources"
// (sender "field-resources"); the symbol lookups come with the coloured stone views.
// Issue 64 builds the rest.

#include "match3/game/field/resources/IGameFieldResource.h"

namespace match3 {

class ColoredStoneResources final : public IGameFieldResource {
public:
    void initialize(kestrel::ApplicationContext& context, ResourceBuilder& builder) override;
};

}  // namespace match3
