/*
 * Looks up the bookshelf's pictures by symbol name once, so that pieces can later pick a book's
 * picture by index.
 */
#include "match3/game/field/tile/bookshelf/BookshelfResources.h"

#include <string>

#include "log/Logger.h"
#include "match3/game/field/resources/ResourceBuilder.h"

namespace match3 {

void BookshelfResources::initialize(kestrel::ApplicationContext&, ResourceBuilder& builder) {
    back = builder.getTemplate("CoverBookshelf_back");
    shelf = builder.getTemplate("CoverBookshelf_shelf");
    door = builder.getTemplate("CoverBookshelf_door");
    shadow = builder.getTemplate("Bookshelf_bigbook_shadow");
    // Symbol names count from 1 and the arrays from 0: index 0 is "CoverBookshelf_book_1" and
    // index 9 "CoverBookshelf_book_10".
    for (size_t i = 0; i < books.size(); ++i)
        books[i] = builder.getTemplate("CoverBookshelf_book_" + std::to_string(i + 1));
    for (size_t i = 0; i < bigBooks.size(); ++i)
        bigBooks[i] = builder.getTemplate("Bookshelf_bigbook_" + std::to_string(i + 1));
    kestrel::Log.debug("field-resources", "Initialized BookshelfResources");
}

}  // namespace match3
