#include "match3/game/field/tile/bookshelf/BookshelfResources.h"

#include "log/Logger.h"

namespace match3 {

void BookshelfResources::initialize(kestrel::ApplicationContext&, ResourceBuilder&) {
    kestrel::Log.debug("field-resources", "Initialized BookshelfResources");
}

}  // namespace match3
