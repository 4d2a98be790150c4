#pragma once
// The bush pictures of a match screen, a resource group of the field resources.
//
// First cut: initialize records that it ran with the debug line "Initialized BushResources" (sender
// "field-resources"); the symbol lookups come with the bush views.
// Issue 64 builds the rest.

#include "match3/game/field/resources/IGameFieldResource.h"

namespace match3 {

class BushResources final : public IGameFieldResource {
public:
    void initialize(kestrel::ApplicationContext& context, ResourceBuilder& builder) override;
};

}  // namespace match3
