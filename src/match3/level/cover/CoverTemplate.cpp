/*
 * Creates, reads, stores and frees cover templates, each a type with an optional data record. The
 * template owns its record: dispose hands it back, and update_data passes the old one to the
 * caller.
 */
#include "match3/level/cover/CoverTemplate.h"

#include <string>

#include "match3/level/CoverRegistry.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/cover/CoverData.h"
#include "match3/level/cover/CoverType.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

CoverTemplate* CoverTemplate::Make(const CoverType& type, CoverData* data) {
    auto* t = new CoverTemplate();
    t->type = &type;
    t->data = data;
    return t;
}

CoverTemplate* CoverTemplate::Read(kestrel::IRead& read) {
    const CoverType& type = CoverRegistry::Read(read);
    CoverData* data = nullptr;
    if (read.beginReadObject("data")) {
        data = CoverRegistry::ReadData(read);
        read.endReadObject();
    }
    if (type.id() == CoverType::ID_DRILL && (!data || data->getID() != CoverType::ID_DRILL)) {
        // No template owns the record yet, so it must be returned before the throw.
        if (data)
            data->dispose();
        throw LevelDataError("missing_cover_data", "cover 'drill' has no drill data");
    }
    return Make(type, data);
}

void CoverTemplate::store(kestrel::IStore& store) const {
    type->store(store);
    if (!data)
        return;
    store.storeObjectBegin("data");
    store.storeStringID("id", data->getID());
    data->store(store);
    store.storeObjectEnd();
}

CoverData* CoverTemplate::update_data(CoverData* newData) {
    // Setting the record already held returns null, so the caller doesn't dispose one still in
    // use.
    CoverData* previous = data == newData ? nullptr : data;
    data = newData;
    return previous;
}

// next is only cleared; a linked template isn't freed with this one.
void CoverTemplate::dispose() {
    if (data)
        data->dispose();
    data = nullptr;
    type = nullptr;
    next = nullptr;
    delete this;
}

}  // namespace match3
