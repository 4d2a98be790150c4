/*
 * Moves egg and snail contents between pooled records and the store: Read and clone both go
 * through Make, and store writes the two keys that Read takes back.
 */
#include "match3/level/chip/ChipDataContainer.h"

#include "match3/level/chip/ChipID.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

ChipDataContainer* ChipDataContainer::Make(int32_t type, std::optional<std::string> tag) {
    // A reused record still has its last type, so both fields are set here.
    ChipDataContainer* c = kestrel::FreeList<ChipDataContainer>::Shared().Take();
    c->type = type;
    c->tag = std::move(tag);
    return c;
}

ChipDataContainer* ChipDataContainer::Read(kestrel::IRead& read) {
    const int32_t type = read.readInt("type", TYPE_LUT);
    return Make(type, read.readString("tag", std::nullopt));
}

void ChipDataContainer::dispose() {
    tag.reset();
    kestrel::FreeList<ChipDataContainer>::Shared().Give(this);
}

std::string_view ChipDataContainer::getID() const {
    return ChipID::ID_DATA_CONTAINER;
}

void ChipDataContainer::store(kestrel::IStore& store) const {
    store.storeInt("type", type);
    store.storeStringID("tag", tag);
}

bool ChipDataContainer::comparesEqual(const ChipData& other) const {
    // A record of another kind makes the cast null, so it compares unequal rather than failing.
    const auto* c = dynamic_cast<const ChipDataContainer*>(&other);
    return c && c->tag == tag && c->type == type;
}

ChipDataContainer* ChipDataContainer::clone() const {
    return Make(type, tag);
}

}  // namespace match3
