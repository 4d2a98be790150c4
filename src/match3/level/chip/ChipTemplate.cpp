/*
 * Pairs a shared chip kind with the data record belonging to one chip, and reads, stores, changes
 * and destroys that pair. Read gets the kind and the data through ChipRegistry and joins them in
 * Make; store writes them back in the same layout. Once Make has taken a record, it is released
 * through update or dispose, or handed back by update_data.
 */
#include "match3/level/chip/ChipTemplate.h"

#include <string>

#include "match3/level/LevelErrors.h"
#include "match3/level/chip/ChipData.h"
#include "match3/level/chip/ChipID.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipType.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

ChipTemplate* ChipTemplate::Make(const ChipType& type, ChipData* data) {
    auto* t = new ChipTemplate();
    t->type_ = &type;
    t->data_ = data;
    return t;
}

ChipTemplate* ChipTemplate::Read(kestrel::IRead& read) {
    const ChipType* type = ChipRegistry::Read(read);
    if (!type)
        throw LevelDataError("invalid_chip_type", "Can't construct chip template with no type");
    // Stays null when there is no "data" object, which is accepted for kinds other than the egg
    // and the snail.
    ChipData* data = nullptr;
    if (read.beginReadObject("data")) {
        data = ChipRegistry::ReadData(read);
        read.endReadObject();
    }
    // Tests the record itself, so a "data" object from which ReadData returns none also counts as
    // missing.
    if (!data && (type->id() == ChipID::ID_EGG || type->id() == ChipID::ID_SNAIL))
        throw LevelDataError("missing_chip_data",
                             "chip '" + type->id() + "' has no container data");
    return Make(*type, data);
}

void ChipTemplate::store(kestrel::IStore& store) const {
    type_->store(store);
    if (!data_)
        return;
    store.storeObjectBegin("data");
    store.storeStringID("id", data_->getID());
    data_->store(store);
    store.storeObjectEnd();
}

// Giving the current record again must not dispose it, because the template goes on holding it.
void ChipTemplate::update(const ChipType& type, ChipData* data) {
    type_ = &type;
    if (data_ && data_ != data)
        data_->dispose();
    data_ = data;
}

ChipData* ChipTemplate::update_data(ChipData* data) {
    // Returns null when the same record is given, so the caller never disposes one that the
    // template still holds.
    ChipData* previous = data_ == data ? nullptr : data_;
    data_ = data;
    return previous;
}

void ChipTemplate::dispose() {
    if (data_)
        data_->dispose();
    data_ = nullptr;
    type_ = nullptr;
    delete this;
}

}  // namespace match3
