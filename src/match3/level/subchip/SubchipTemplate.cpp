#include "match3/level/subchip/SubchipTemplate.h"

#include "match3/level/subchip/SubchipRegistry.h"
#include "match3/level/subchip/SubchipType.h"
#include "utils/FreeList.h"

namespace match3 {
namespace {
kestrel::FreeList<SubchipTemplate>& pool() {
    static kestrel::FreeList<SubchipTemplate> list;
    return list;
}
}  // namespace

SubchipTemplate* SubchipTemplate::Make(const SubchipType& type) {
    return &pool().Take()->setType(type);
}

SubchipTemplate* SubchipTemplate::Read(kestrel::IRead& read) {
    return Make(SubchipRegistry::Read(read));
}

void SubchipTemplate::store(kestrel::IStore& store) const {
    type_->store(store);
}

void SubchipTemplate::dispose() {
    pool().Give(this);
}

}  // namespace match3
