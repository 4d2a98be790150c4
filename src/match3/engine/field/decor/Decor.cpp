/*
 * Builds decor from a shared free list and saves it by its type's text id, from which reading
 * finds the type object again.
 */
#include "match3/engine/field/decor/Decor.h"

#include <string>

#include "match3/engine/error/EngineError.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

const DecorType* DecorType::Find(std::optional<std::string_view> id) {
    if (!id)
        return nullptr;
    for (const DecorType* type : All) {
        if (type->id == *id)
            return type;
    }
    return nullptr;
}

// Sets each field because Take may hand out a used object with its old row and column.
Decor* Decor::Make(const DecorType& type, int32_t row, int32_t column) {
    Decor* decor = kestrel::FreeList<Decor>::Shared().Take();
    decor->type = &type;
    decor->row = row;
    decor->column = column;
    decor->index = -1;
    return decor;
}

Decor* Decor::Read(kestrel::IRead& read) {
    const std::optional<std::string> id = read.readString("type", std::nullopt);
    // A missing key and an unknown id both end in the error below, raised before Make takes
    // anything from the free list; a missing one shows as '' in the message.
    const DecorType* type = DecorType::Find(id);
    if (!type)
        throw EngineExternalError("invalid_decor_type",
                                  "decor type '" + id.value_or("") + "' not recognized");
    const int32_t row = read.readInt("row", 0);
    const int32_t column = read.readInt("column", 0);
    return Make(*type, row, column);
}

void Decor::save(kestrel::IStore& store) const {
    store.storeStringID("type", type->id);
    store.storeInt("row", row);
    store.storeInt("column", column);
}

void Decor::dispose() {
    type = nullptr;
    index = -1;
    kestrel::FreeList<Decor>::Shared().Give(this);
}

}  // namespace match3
