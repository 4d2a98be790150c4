/*
 * Lists the player's VK friends as players of the game: the manager supplies the VK ids and the
 * auth service resolves them. It rejects early when VK is unavailable or not linked.
 */
#include "match3/service/vk/VKFriendsProvider.h"

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/vk/VKManager.h"

namespace match3 {

using kestrel::Promise;
using kestrel::Value;

kestrel::PromisePtr VKFriendsProvider::query_friend_uids() {
    VKManager* manager = VKManager::Instance();
    if (!manager || !manager->isAvailable())
        return Promise::Reject(Value::error(kestrel::Error("no vk")));
    if (!manager->isConnected(model_))
        return Promise::Reject(Value::error(kestrel::Error("vk not connected")));
    AuthService* auth = &auth_;
    return manager->queryFriends()->then([auth](const Value& ids) {
        kestrel::Log.info("friends", "got friends array: $(list)", kestrel::Record{{"list", ids}});
        // An answer that is no list counts as an empty one, so the auth service is still asked,
        // with no ids.
        kestrel::ValueArray list = ids.isArray() ? *ids.asArray() : kestrel::ValueArray{};
        return Value(auth->resolveVKPlayers(std::move(list)));
    });
}

}  // namespace match3
