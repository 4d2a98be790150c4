// The friends functions of "core.game.model": updates of the friends who play and their
// public profiles (answered later through the scripts' globals), whether the portal offers
// friends and invitations, and the invitation itself.

#include <memory>
#include <string>
#include <vector>

#include "app/Platform.h"
#include "lua/LuaState.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelArguments.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/facebook/FacebookManager.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/ok/OKManager.h"
#include "match3/service/vk/VKManager.h"
#include "shell/modules/LuaWait.h"

namespace match3 {

namespace {

using kestrel::LuaState;
using kestrel::PromisePtr;
using kestrel::Value;

using modelargs::Qualified;

FriendsManager& FriendsOf(LuaState& lua, const std::function<GameModel*()>& source,
                          const char* function) {
    GameModel* model = source ? source() : nullptr;
    if (!model)
        lua.error(Qualified(function) + ": there is no game model");
    return model->friendsManager();
}

// The uids of the table argument in index order; anything but a table of texts raises.
std::vector<std::string> FriendUidsArgument(LuaState& lua, int idx) {
    if (!lua.isTable(idx))
        lua.error(Qualified("ResolveFriendsProfiles") + ": the uids must be a table, not " +
                  lua.getTypeName(idx));
    const Value list = lua.toArray(idx);
    std::vector<std::string> uids;
    if (!list.isArray())
        return uids;
    for (const Value& uid : *list.asArray()) {
        if (!uid.isString())
            lua.error(Qualified("ResolveFriendsProfiles") + ": a uid must be a text, not " +
                      uid.typeName());
        uids.push_back(uid.asString());
    }
    return uids;
}

const HostEmbed* CurrentPortal() {
    return HostSession::Instance().embedder;
}

bool OnPortal(std::initializer_list<const HostEmbed*> portals) {
    const HostEmbed* portal = CurrentPortal();
    for (const HostEmbed* candidate : portals)
        if (portal == candidate)
            return true;
    return false;
}

// The invitation of the portal's own network on VK, OK and MY (the portals where the
// scripts are told invitations are offered), elsewhere Facebook's with no preselection.
// Raises naming the network when the run has no connection to it.
std::function<PromisePtr()> Invitation(LuaState& lua) {
    const std::string where = Qualified("InviteFriends");
    if (OnPortal({&HostEmbed::VK})) {
        VKManager* vk = VKManager::Instance();
        if (!vk || !vk->isAvailable())
            lua.error(where + ": there is no VK connection");
        return [vk] { return vk->inviteFriends(kestrel::ValueArray{}); };
    }
    if (OnPortal({&HostEmbed::OK})) {
        OKManager* ok = OKManager::Instance();
        if (!ok || !ok->isAvailable())
            lua.error(where + ": there is no OK connection");
        return [ok] { return ok->inviteFriends(kestrel::ValueArray{}); };
    }
    if (OnPortal({&HostEmbed::MY})) {
        MYConnection* my = MYConnection::Instance();
        if (!my)
            lua.error(where + ": there is no MY connection");
        return [my] { return my->invite_friends(); };
    }
    FacebookManager* facebook = FacebookManager::Instance();
    if (!facebook || !facebook->isAvailable())
        lua.error(where + ": there is no Facebook connection");
    return [facebook] { return facebook->inviteFriends({}); };
}

}  // namespace

void LuaGameModelModule::addFriendsFunctions(kestrel::Record& table) const {
    const std::function<GameModel*()> source = model_.model;
    auto define = [&table](const char* name, kestrel::LuaFunction::Body body) {
        table.append(name, Value(kestrel::LuaFunction::Make(std::move(body))));
    };
    // RequestFriendsUpdate(): the answers come through OnFriendsListUpdated, once per
    // network that answers.
    define("RequestFriendsUpdate", [source](LuaState& l) {
        FriendsOf(l, source, "RequestFriendsUpdate").request_update();
        return 0;
    });
    // ResolveFriendsProfiles(uids): the answer comes through OnFriendsProfilesResolved.
    define("ResolveFriendsProfiles", [source](LuaState& l) {
        FriendsManager& friends = FriendsOf(l, source, "ResolveFriendsProfiles");
        friends.resolve_friends(FriendUidsArgument(l, 1));
        return 0;
    });
    define("HasFriendsAndPartners", [](LuaState& l) {
        l.pushBoolean(kestrel::Platform::Current().isPlugin() &&
                      !OnPortal({&HostEmbed::Yandex, &HostEmbed::Poki, &HostEmbed::GamePush}));
        return 1;
    });
    define("HasInviteFriends", [](LuaState& l) {
        l.pushBoolean(HostSession::Instance().target == &HostTarget::Web &&
                      OnPortal({&HostEmbed::OK, &HostEmbed::VK, &HostEmbed::MY}));
        return 1;
    });
    // InviteFriends(): suspends until the invitation settles: (true, result) or
    // (false, reason).
    define("InviteFriends", [](LuaState& l) {
        std::function<PromisePtr()> invite = Invitation(l);
        return kestrel::luamodule::WaitFor(l, Qualified("InviteFriends"), [invite] {
            try {
                return invite();
            } catch (const std::exception& e) {
                return kestrel::Promise::Reject(Value(std::string(e.what())));
            }
        });
    });
}

}  // namespace match3
