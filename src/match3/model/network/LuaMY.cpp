/*
 * Builds the function table for the MY portal around the MYConnection singleton, whose presence is
 * the test for running on that portal. Portal calls get the connection through one helper that
 * raises a Lua error when it is null. Only the account lookup needs the game model, and it does
 * not need the portal.
 */
#include "match3/model/network/LuaMY.h"

#include "lua/LuaContext.h"
#include "match3/model/GameModel.h"
#include "match3/model/network/NetworkModule.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/social/LuaSocialProfileTypes.h"
#include "match3/service/user/UserLoader.h"

namespace match3 {

using kestrel::LuaState;
using netmodule::Fn;

namespace {

std::string Where(const char* function) {
    return std::string(LuaMY::Name) + "." + function;
}

// Gives the connection or leaves through a Lua error such as "core.my.FetchRecord: the game does
// not run on the MY portal". The dereference relies on error() not returning.
MYConnection& Connection(LuaState& lua, const char* function) {
    MYConnection* connection = MYConnection::Instance();
    if (!connection)
        lua.error(Where(function) + ": the game does not run on the MY portal");
    return *connection;
}

}  // namespace

int LuaMY::load(LuaState& lua) {
    LuaSocialProfileTypes::RegisterProfile(lua.getContext(), MYOwnProfile::ClassName);
    GameModel* model = model_;
    lua.pushTable(kestrel::Record{
        {"SharePost", Fn([](LuaState& l) {
             // The text is read first, so a bad argument is reported before a missing portal. The
             // call returns nothing to the script.
             const std::string post = netmodule::Text(l, 1, Where("SharePost"));
             Connection(l, "SharePost").sharePost(post);
             return 0;
         })},
        {"IsAvailable", Fn([](LuaState& l) {
             l.pushBoolean(MYConnection::Instance() != nullptr);
             return 1;
         })},
        {"InviteFriends", Fn([](LuaState& l) {
             MYConnection& my = Connection(l, "InviteFriends");
             return netmodule::WaitValue(l, Where("InviteFriends"),
                                         [&my] { return my.invite_friends(); });
         })},
        {"InstallNotifications", Fn([](LuaState& l) {
             const bool others = l.toBoolean(1);
             const bool completed = l.toBoolean(2);
             // The outcome goes to the log under the module's tag. The script is not suspended and
             // gets no result.
             netmodule::LogNotifications(
                 Connection(l, "InstallNotifications").install_notifications(others, completed),
                 LuaMY::LogTag);
             return 0;
         })},
        {"FetchRecord", Fn([](LuaState& l) {
             MYConnection& my = Connection(l, "FetchRecord");
             return netmodule::WaitValue(l, Where("FetchRecord"),
                                         [&my] { return my.query_profile(); });
         })},
        {"ResolveUser", Fn([model](LuaState& l) {
             // Connection() is deliberately not involved: a profile object and a model are enough
             // to look up the account.
             auto profile = netmodule::ProfileArg<MYOwnProfile>(l, 1, Where("ResolveUser"));
             GameModel& m = netmodule::ModelOf(l, model, Where("ResolveUser"));
             return netmodule::WaitAccount(l, Where("ResolveUser"), [&m, profile] {
                 return m.userLoader().loadUserFromMY(profile);
             });
         })},
    });
    return 1;
}

}  // namespace match3
