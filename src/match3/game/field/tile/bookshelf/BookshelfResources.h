#pragma once
// The bookshelf pictures of a match screen, a resource group of the field resources.
//
// First cut: initialize records that it ran with the debug line "Initialized BookshelfResources"
// (sender "field-resources"); the symbol lookups come with the bookshelf views.
// Issue 65 builds the rest.

#include "match3/game/field/resources/IGameFieldResource.h"

namespace match3 {

class BookshelfResources final : public IGameFieldResource {
public:
    void initialize(kestrel::ApplicationContext& context, ResourceBuilder& builder) override;
};

}  // namespace match3
