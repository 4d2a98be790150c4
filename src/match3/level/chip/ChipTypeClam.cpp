/*
 * Names and stores a clam kind by its single open flag.
 */
#include "match3/level/chip/ChipTypeClam.h"

#include "match3/level/chip/ChipID.h"
#include "serialize/IStore.h"

namespace match3 {

ChipTypeClam::ChipTypeClam(bool open) : ChipType(ChipID::ID_CLAM), open_(open) {}

std::string ChipTypeClam::getName() const {
    // The std::string comes first because two C string pointers cannot be joined with +.
    return std::string("Clam(") + (open_ ? "opened" : "closed") + ")";
}

void ChipTypeClam::storeData(kestrel::IStore& store) const {
    store.storeBoolean("opened", open_);
}

}  // namespace match3
