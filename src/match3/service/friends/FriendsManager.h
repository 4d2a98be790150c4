#pragma once
// The player's friends who play, for the scripts: one source per network present in this run,
// each updated through its own serialising process (at most one update under way and one
// waiting), its uids handed to the Lua global OnFriendsListUpdated(key, uids); and the public
// profiles of given uids handed to OnFriendsProfilesResolved(profiles). Both calls are made
// only while the hub's Lua context lives and is not disposed; a later answer is dropped.
// The answers reach only what the continuations hold (the context, weakly, and the source,
// weakly), so the manager may go while a network or the server is still answering.

#include <memory>
#include <string>
#include <vector>

#include "data/Value.h"
#include "match3/service/friends/IFriendsProvider.h"

namespace kestrel {
class LuaContext;
}

namespace match3 {

class SaveService;

class FriendsManager {
public:
    // save: the hub's save service, which outlives the manager.
    FriendsManager(std::weak_ptr<kestrel::LuaContext> lua, SaveService& save);
    ~FriendsManager();
    FriendsManager(const FriendsManager&) = delete;
    FriendsManager& operator=(const FriendsManager&) = delete;

    // Appends a source under the network's key ("fb", "vk", "ok", "y8", "my").
    void register_friends_provider(const std::string& key,
                                   std::shared_ptr<IFriendsProvider> provider);
    // Asks every source, in registration order, for an update: a request joins the run that
    // waits to start, else queues one (started at the next promise processing, or once the
    // run under way settled). A run logs "got friends uids: $(list)" (sender "friends-" and
    // the key) and reports the uids, or logs the warning "Failed to resolve friensd: $(err)"
    // and calls nothing.
    void request_update();
    // OnFriendsListUpdated(key, uids as a sequence), protected.
    void report_friends(const std::string& key, const std::vector<std::string>& friends);
    // Fetches the public profiles ("fetch_public") and calls OnFriendsProfilesResolved with a
    // table from every requested uid to its record, its data decoded, or to false. A failed
    // fetch gives false for every uid (info "friends resolution failed: $(err)").
    void resolve_friends(const std::vector<std::string>& uids);
    // The current account changed: the sources stay as they are.
    void onUserReset() {}

    // The keys of the sources in registration order, and a source's provider (null for an
    // unknown key).
    std::vector<std::string> keys() const;
    IFriendsProvider* provider(const std::string& key) const;

    // The map handed to the scripts for the answer of "fetch_public" to the uids: each record
    // under its uid with its "data" replaced by the decoded public data; a record whose data
    // cannot be decoded maps its uid to false (warning naming it), a member that is no record
    // or has no text uid is left out (warning); every requested uid missing gets false. An
    // answer that is no list raises.
    static kestrel::Record ReadProfiles(const kestrel::Value& answer,
                                        const std::vector<std::string>& uids);
    // The collection a provider resolved with (a list, or an object whose member values are
    // the uids) as texts in iteration order; anything else raises.
    static std::vector<std::string> ReadUids(const kestrel::Value& collection);

private:
    struct Source;

    std::weak_ptr<kestrel::LuaContext> lua_;
    SaveService& save_;
    std::vector<std::shared_ptr<Source>> sources_;
};

}  // namespace match3
