/*
 * Checks the connection and the account's link before asking for the friend ids, then chains the
 * auth service's lookup onto the answer.
 */
#include "match3/service/facebook/FacebookFriendsProvider.h"

#include "log/Logger.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/facebook/FacebookManager.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

PromisePtr FacebookFriendsProvider::query_friend_uids() {
    FacebookManager* manager = FacebookManager::Instance();
    if (!manager || !manager->isAvailable())
        return Promise::Reject(Value("no fb"));
    if (!manager->isLinked(currentUser_()))
        return Promise::Reject(Value("fb not linked"));
    // The callback captures this reference and not the provider, so it does not depend on the
    // provider's lifetime; the auth service has to outlive the pending query.
    AuthService& auth = auth_;
    return manager->queryFriends()->then([&auth](const Value& list) {
        kestrel::Log.info("friends", "got friends array: $(list)", kestrel::Record{{"list", list}});
        if (!list.isArray() || list.asArray()->empty())
            return Value(kestrel::ValueArray{});
        return Value(auth.resolveFBPlayers(*list.asArray()));
    });
}

}  // namespace match3
