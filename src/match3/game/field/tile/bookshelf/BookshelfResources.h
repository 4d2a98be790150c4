#pragma once
// The bookshelf pictures of a match screen, a resource group of the field resources: display
// templates found along the theme chain, the missing-object picture (with a warning) for a
// symbol no theme has. Each bookshelf makes its own instances of them.

#include <array>

#include "display/atlas/DisplayTemplate.h"
#include "match3/game/field/resources/IGameFieldResource.h"

namespace match3 {

class BookshelfResources final : public IGameFieldResource {
public:
    static constexpr int32_t Books = 10;

    // Logs "Initialized BookshelfResources" (sender "field-resources") once looked up.
    void initialize(kestrel::ApplicationContext& context, ResourceBuilder& builder) override;

    kestrel::DisplayTemplatePtr back, shelf, door, shadow;
    // Entry i is book index i, "CoverBookshelf_book_" (i + 1); the big one "Bookshelf_bigbook_"
    // (i + 1).
    std::array<kestrel::DisplayTemplatePtr, Books> books, bigBooks;
};

}  // namespace match3
