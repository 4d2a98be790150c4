#pragma once
// The ice cream pictures of a match screen, a resource group of the field resources.
//
// First cut: initialize records that it ran with the debug line "Initialized IceCreamResources"
// (sender "field-resources"); the symbol lookups come with the ice cream views.
// Issue 65 builds the rest.

#include "match3/game/field/resources/IGameFieldResource.h"

namespace match3 {

class IceCreamResources final : public IGameFieldResource {
public:
    void initialize(kestrel::ApplicationContext& context, ResourceBuilder& builder) override;
};

}  // namespace match3
