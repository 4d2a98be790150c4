/*
 * Checks that OK is available and the model's account is the connected OK player, then has the
 * auth service map the manager's friend ids to game uids.
 */
#include "match3/service/ok/OKFriendsProvider.h"

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/ok/OKManager.h"

namespace match3 {

using kestrel::Promise;
using kestrel::Value;

kestrel::PromisePtr OKFriendsProvider::query_friend_uids() {
    OKManager* manager = OKManager::Instance();
    if (!manager || !manager->isAvailable())
        return Promise::Reject(Value::error(kestrel::Error("no ok")));
    if (!manager->isConnected(model_))
        return Promise::Reject(Value::error(kestrel::Error("ok not connected")));
    // The handler captures the service and not the provider, which may be gone when the friends
    // arrive.
    AuthService* auth = &auth_;
    return manager->queryFriends()->then([auth](const Value& ids) {
        kestrel::Log.info("friends", "got friends array: $(list)", kestrel::Record{{"list", ids}});
        // An answer that is no list counts as no friends.
        kestrel::ValueArray list = ids.isArray() ? *ids.asArray() : kestrel::ValueArray{};
        return Value(auth->resolveOKPlayers(std::move(list)));
    });
}

}  // namespace match3
