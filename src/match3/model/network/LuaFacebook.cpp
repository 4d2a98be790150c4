/*
 * Builds the table of Facebook functions that Lua receives, each a closure over the game model
 * pointer or over nothing. Status questions answer at once and fall back to false when the manager
 * or the model is missing. The waiting functions first take what they need from the Lua stack,
 * then hand netmodule a callable that starts the promise. Profile types are registered before the
 * table is pushed, so profiles can already cross into Lua when a script makes its first call.
 */
#include "match3/model/network/LuaFacebook.h"

#include "error/Error.h"
#include "lua/LuaContext.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/model/network/NetworkModule.h"
#include "match3/service/facebook/FacebookManager.h"
#include "match3/service/facebook/FacebookOwnProfile.h"
#include "match3/service/social/LuaSocialProfileTypes.h"
#include "match3/service/user/UserLoader.h"

namespace match3 {

using kestrel::LuaState;
using kestrel::Value;
using netmodule::Fn;

namespace {

std::string Where(const char* function) {
    return std::string(LuaFacebook::Name) + "." + function;
}

// The manager; raises the manager's own "no facebook connection" without one.
FacebookManager& Manager() {
    FacebookManager* manager = FacebookManager::Instance();
    if (!manager)
        throw kestrel::Error(FacebookManager::NoConnection);
    return *manager;
}

// Tests the instance before asking it, so a missing manager is an ordinary false here, where
// Manager() throws.
bool Available() {
    const FacebookManager* manager = FacebookManager::Instance();
    return manager && manager->isAvailable();
}

}  // namespace

int LuaFacebook::load(LuaState& lua) {
    lua.require(LuaGameModelModule::Name, 0);
    LuaSocialProfileTypes::RegisterProfile(lua.getContext(), FacebookOwnProfile::ClassName);
    // The closures copy this pointer instead of capturing the module object, so they need the
    // GameModel to outlive them but not the module.
    GameModel* model = model_;
    lua.pushTable(kestrel::Record{
        {"IsAvailable", Fn([](LuaState& l) {
             l.pushBoolean(Available());
             return 1;
         })},
        {"IsLinked", Fn([model](LuaState& l) {
             // The order matters: Available() stops the chain before Manager() can throw, and the
             // model test comes before its dereference.
             l.pushBoolean(Available() && model && Manager().isLinked(model->currentUser()));
             return 1;
         })},
        {"IsConnected", Fn([model](LuaState& l) {
             l.pushBoolean(Available() && model && Manager().isConnected(model->currentUser()));
             return 1;
         })},
        {"AutologinFetchRecord", Fn([](LuaState& l) {
             FacebookManager& manager = Manager();
             // The query goes on after the wait ran out; its profile is still cached.
             return netmodule::WaitValue(l, Where("AutologinFetchRecord"), [&manager] {
                 return kestrel::Promise::WithTimeout(manager.queryProfile(),
                                                      LuaFacebook::AutologinWait);
             });
         })},
        {"ResolveUser", Fn([model](LuaState& l) {
             auto profile = netmodule::ProfileArg<FacebookOwnProfile>(l, 1, Where("ResolveUser"));
             GameModel& m = netmodule::ModelOf(l, model, Where("ResolveUser"));
             return netmodule::WaitAccount(l, Where("ResolveUser"), [&m, profile] {
                 return m.userLoader().loadUserFromFB(profile);
             });
         })},
        {"GetProfile", Fn([model](LuaState& l) {
             const FacebookManager* manager = FacebookManager::Instance();
             // The raw pointer is valid for this call only.
             netmodule::PushDisplayProfile(l, model,
                                           manager ? manager->getCurrentProfile().get() : nullptr);
             return 1;
         })},
        {"HasPermission", Fn([](LuaState& l) {
             const std::string name = netmodule::Text(l, 1, Where("HasPermission"));
             const FacebookManager* manager = FacebookManager::Instance();
             // Statuses are compared by address: only the shared Granted object counts, and a
             // status equal in content but stored elsewhere would give false.
             l.pushBoolean(manager && &manager->getPermissionStatus(name) ==
                                          &FacebookPermissionStatus::Granted);
             return 1;
         })},
        {"RequestPermission", Fn([](LuaState& l) {
             const std::string name = netmodule::Text(l, 1, Where("RequestPermission"));
             FacebookManager& manager = Manager();
             return netmodule::WaitValue(l, Where("RequestPermission"), [&manager, name] {
                 return manager.requestPermission(name);
             });
         })},
    });
    return 1;
}

}  // namespace match3
