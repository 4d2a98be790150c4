/*
 * Lends pooled handles that look their avatar up in the storage anew at each query; dispose makes
 * the handle available to the next Make, so its holder must drop the pointer then.
 */
#include "match3/model/user/avatar/AvatarRequest.h"

#include "match3/model/user/avatar/AvatarStorage.h"
#include "utils/FreeList.h"

namespace match3 {

AvatarRequest* AvatarRequest::Make(AvatarStorage& storage, std::string_view id) {
    AvatarRequest* request = kestrel::FreeList<AvatarRequest>::Shared().Take();
    request->storage_ = &storage;
    request->id_.assign(id);
    return request;
}

AvatarImage* AvatarRequest::query(bool load) {
    return storage_->query(id_, load);
}

void AvatarRequest::dispose() {
    storage_ = nullptr;
    id_.clear();
    kestrel::FreeList<AvatarRequest>::Shared().Give(this);
}

}  // namespace match3
