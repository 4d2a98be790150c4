/*
 * Answers permission questions from the stored profile, and after asking for a permission replaces
 * that profile with a freshly queried one.
 */
#include "match3/service/vk/VKManager.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

bool VKManager::hasPermission(const std::string& name) const {
    return profile_ && profile_->isGranted(name);
}

PromisePtr VKManager::requestPermission(const std::string& name) {
    // Fetched before the permission check, so a missing connection raises even for a permission
    // already granted.
    IVKConnection& vk = connection();
    if (hasPermission(name))
        return Promise::Resolve(Value(true));
    const auto self = weakSelf();
    // Whatever the dialog answered, the profile query tells what is granted now.
    const auto requery = [self, name](const Value&) -> Value {
        VKManager* manager = Alive(self);
        if (!manager)
            return Value(Promise::Reject(Value::error(kestrel::Error("the vk manager is gone"))));
        return Value(manager->connection().query_profile()->then([self, name](const Value& p) {
            VKManager* again = Alive(self);
            if (!again)
                return Value(false);
            // An answer without a profile clears the stored one, and the permission then reads as
            // not granted.
            again->profile_ = p.objectAs<VKOwnProfile>();
            return Value(again->hasPermission(name));
        }));
    };
    return vk.request_permission(name)->then(requery, requery);
}

}  // namespace match3
