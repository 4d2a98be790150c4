/*
 * Draws templates from a shared free list and gives them back, leaving the stored id to the
 * registry and the kind.
 */
#include "match3/level/subchip/SubchipTemplate.h"

#include "match3/level/subchip/SubchipRegistry.h"
#include "match3/level/subchip/SubchipType.h"
#include "utils/FreeList.h"

namespace match3 {

SubchipTemplate* SubchipTemplate::Make(const SubchipType& type) {
    // A reused template still holds its former kind until setType replaces it.
    return &kestrel::FreeList<SubchipTemplate>::Shared().Take()->setType(type);
}

SubchipTemplate* SubchipTemplate::Read(kestrel::IRead& read) {
    return Make(SubchipRegistry::Read(read));
}

void SubchipTemplate::store(kestrel::IStore& store) const {
    type_->store(store);
}

void SubchipTemplate::dispose() {
    kestrel::FreeList<SubchipTemplate>::Shared().Give(this);
}

}  // namespace match3
