/*
 * Builds the VK function table, the largest of the network modules. Posts, submitted results, push
 * settings and promotion gifts go to the page's connection object, while profiles, permissions and
 * invitations go to VKManager. Login and linking run through the model's UserFlow, account lookup
 * through its UserLoader. Numbers from scripts are narrowed to 32-bit integers before the page
 * sees them. The two promotion functions share one body, which turns the page's loosely typed
 * answer into a boolean.
 */
#include "match3/model/network/LuaVK.h"

#include <cstdlib>

#include "data/JsonText.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "match3/model/GameModel.h"
#include "match3/model/network/NetworkModule.h"
#include "match3/service/HostSession.h"
#include "match3/service/social/LuaSocialProfileTypes.h"
#include "match3/service/user/UserFlow.h"
#include "match3/service/user/UserInfo.h"
#include "match3/service/user/UserLoader.h"
#include "match3/service/user/UserState.h"
#include "match3/service/vk/VKAppInfo.h"
#include "match3/service/vk/VKConnectionJS.h"
#include "match3/service/vk/VKManager.h"

namespace match3 {

using kestrel::LuaState;
using kestrel::PromisePtr;
using kestrel::Value;
using netmodule::Fn;

namespace {

std::string Where(const char* function) {
    return std::string(LuaVK::Name) + "." + function;
}

// Resolves the page connection on each call and raises an error with the function's name when the
// session has none.
VKConnectionJS& Page(LuaState& lua, const char* function) {
    return netmodule::RequirePage<VKConnectionJS>(lua, HostSession::Instance().connections.vk.get(),
                                                  Where(function), "VK");
}

// Null when the manager cannot be used. The status functions build on it because they answer false
// instead of raising.
VKManager* Available() {
    return netmodule::AvailableManager<VKManager>();
}

// For functions that need a manager: raises the no-connection error under the caller's name, so
// the returned reference can be used directly.
VKManager& Manager(LuaState& lua, const char* function) {
    return netmodule::RequireManager<VKManager>(lua, Where(function),
                                                VKManagerTraits::NoConnection);
}

// The page's answer to a promotion call as an integer: a number or the text of one.
int32_t PromoAnswer(const Value& answer) {
    // A real number is converted directly; text has to pass the stricter check below.
    if (answer.isNumber())
        return netmodule::ToInt32(answer.asNumber());
    if (answer.isString()) {
        const std::string& text = answer.asString();
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        // The whole text must be consumed. "1" ends at its last character and gives 1, while "1x"
        // stops after one character and falls through to the error. Empty text needs its own test,
        // because there strtod stops at the start, which is also the end.
        if (!text.empty() && end == text.c_str() + text.size())
            return netmodule::ToInt32(number);
    }
    throw kestrel::Error("the page's promotion answer is no number: " +
                         kestrel::JsonText::compact(answer));
}

// A promotion call: true and whether the answer is 1, logged with the promotion number.
int Promo(LuaState& lua, const char* function, const char* label, bool use) {
    // The number and the page are resolved before the wait, so a missing page raises at once. The
    // callbacks keep label as a bare pointer, so callers must pass text that outlives the answer;
    // both pass string literals.
    const int32_t promo = netmodule::ToInt32(lua.toNumber(1));
    VKConnectionJS& page = Page(lua, function);
    return netmodule::WaitValue(lua, Where(function), [&page, promo, label, use] {
        // The flag selects the page call, using the gift or only asking about it. Logging and the
        // conversion of the answer are the same for both.
        const PromisePtr call = use ? page.usePromoGift(promo) : page.hasPromoGift(promo);
        return call->then(
            [promo, label](const Value& answer) {
                const int32_t result = PromoAnswer(answer);
                // The record's keys must match the $(...) names in the message, or the values
                // would not be filled in.
                kestrel::Log.trace(LuaVK::LogTag,
                                   std::string(label) + " (promo $(promo)): $(result)",
                                   kestrel::Record{{"promo", promo}, {"result", result}});
                // Only 1 counts as yes: the answers 1 and "1" give true, while 0 or 2 give false
                // without being treated as a failure.
                return Value(result == 1);
            },
            [promo, label](const Value& reason) {
                kestrel::Log.warning(LuaVK::LogTag,
                                     std::string(label) + " (promo $(promo)) failed: $(err)",
                                     kestrel::Record{{"promo", promo}, {"err", reason}});
                // Passes the failure on after logging it. Returning an ordinary value from this
                // handler would turn the rejection into a success for the waiting script.
                return Value(kestrel::Promise::Reject(reason));
            });
    });
}

}  // namespace

int LuaVK::load(LuaState& lua) {
    LuaSocialProfileTypes::RegisterProfile(lua.getContext(), VKOwnProfile::ClassName);
    // Copied to a local so that the closures hold the model pointer itself and not the module
    // object. The model has to outlive the table's functions.
    GameModel* model = model_;
    lua.pushTable(kestrel::Record{
        {"LoginVK", Fn([model](LuaState& l) {
             const bool prompt = l.toBoolean(1);
             // The returned manager is not needed. The call is there so that a missing connection
             // raises before the flow starts.
             Manager(l, "LoginVK");
             GameModel& m = netmodule::ModelOf(l, model, Where("LoginVK"));
             return netmodule::WaitLogin(l, Where("LoginVK"), m,
                                         [&m, prompt] { return m.userFlow().loginVK(prompt); });
         })},
        {"ConnectVK", Fn([model](LuaState& l) {
             // No manager is demanded here, unlike LoginVK; the flag goes straight to the linking
             // flow.
             const bool interactive = l.toBoolean(1);
             GameModel& m = netmodule::ModelOf(l, model, Where("ConnectVK"));
             return netmodule::WaitValue(l, Where("ConnectVK"), [&m, interactive] {
                 return m.userFlow().connectVK(interactive);
             });
         })},
        {"GetProfile", Fn([model](LuaState& l) {
             // The bare instance is enough, since showing the current profile does not require the
             // manager to be available.
             const VKManager* manager = VKManager::Instance();
             netmodule::PushDisplayProfile(l, model,
                                           manager ? manager->getCurrentProfile().get() : nullptr);
             return 1;
         })},
        {"SubmitLevel", Fn([](LuaState& l) {
             // Converted before the page is looked up. The submission returns nothing, so the
             // script cannot tell how it ended.
             const int32_t level = netmodule::ToInt32(l.toNumber(1));
             Page(l, "SubmitLevel").submit_level(level);
             return 0;
         })},
        {"SubmitScore", Fn([](LuaState& l) {
             const int32_t score = netmodule::ToInt32(l.toNumber(1));
             Page(l, "SubmitScore").submit_score(score);
             return 0;
         })},
        {"SubmitMission", Fn([](LuaState& l) {
             const int32_t mission = netmodule::ToInt32(l.toNumber(1));
             // Unlike the level and score submissions, this one hands the page's result to the
             // waiting script.
             VKConnectionJS& page = Page(l, "SubmitMission");
             return netmodule::WaitValue(l, Where("SubmitMission"),
                                         [&page, mission] { return page.submit_mission(mission); });
         })},
        {"IsConnected", Fn([model](LuaState& l) {
             VKManager* manager = Available();
             l.pushBoolean(manager && model && manager->isConnected(*model));
             return 1;
         })},
        {"IsLinked", Fn([model](LuaState& l) {
             // Reads the account and the application settings only, so an unavailable manager does
             // not make a linked account look unlinked.
             const UserState* user = model ? model->currentUser() : nullptr;
             l.pushBoolean(VKAppInfo::Instance() && user && user->info.hasVKProvider());
             return 1;
         })},
        {"HasConnect", Fn([](LuaState& l) {
             // Linking is offered only on Android; elsewhere this is false even when IsAvailable
             // is true.
             l.pushBoolean(Available() && netmodule::OnAndroid());
             return 1;
         })},
        {"HasPermission", Fn([](LuaState& l) {
             const std::string name = netmodule::Text(l, 1, Where("HasPermission"));
             // Without a manager the permission counts as not granted, and no error is raised.
             // RequestPermission, in contrast, raises in that case.
             const VKManager* manager = VKManager::Instance();
             l.pushBoolean(manager && manager->hasPermission(name));
             return 1;
         })},
        {"SharePost", Fn([](LuaState& l) {
             const std::string post = netmodule::Text(l, 1, Where("SharePost"));
             Page(l, "SharePost").sharePost(post);
             return 0;
         })},
        {"IsAvailable", Fn([](LuaState& l) {
             l.pushBoolean(Available() != nullptr);
             return 1;
         })},
        {"InviteFriends", Fn([](LuaState& l) {
             // The dialog's outcome is not reported to the scripts.
             Manager(l, "InviteFriends").inviteFriends(kestrel::ValueArray{})->suppress();
             return 0;
         })},
        {"InappsAllowed", Fn([](LuaState& l) {
             // Missing settings raise an error instead of giving false, so a script can tell them
             // apart from purchases that are switched off.
             const VKAppInfo* app = VKAppInfo::Instance();
             if (!app)
                 l.error(Where("InappsAllowed") + ": there are no VK application settings");
             // Reached only with settings present, because error() does not return.
             l.pushBoolean(app->allow_inapps);
             return 1;
         })},
        {"InstallNotifications", Fn([](LuaState& l) {
             const bool others = l.toBoolean(1);
             const bool completed = l.toBoolean(2);
             // The outcome is handed to the logger, and the script continues at once with no
             // result.
             netmodule::LogNotifications(
                 Page(l, "InstallNotifications").install_notifications(others, completed),
                 LuaVK::LogTag);
             return 0;
         })},
        {"ShowInappNotAllowedPopup", Fn([](LuaState& l) {
             Page(l, "ShowInappNotAllowedPopup").showInappNotAllowedPopup();
             return 0;
         })},
        {"RequestPermission", Fn([](LuaState& l) {
             // The name is copied into the callable, so it does not depend on the argument staying
             // on the Lua stack.
             const std::string name = netmodule::Text(l, 1, Where("RequestPermission"));
             VKManager& manager = Manager(l, "RequestPermission");
             return netmodule::WaitValue(l, Where("RequestPermission"), [&manager, name] {
                 return manager.requestPermission(name);
             });
         })},
        {"FetchRecord", Fn([](LuaState& l) {
             // Resolved outside the callable, so a missing manager is reported before the wait
             // begins.
             VKManager& manager = Manager(l, "FetchRecord");
             return netmodule::WaitValue(l, Where("FetchRecord"),
                                         [&manager] { return manager.queryProfile(); });
         })},
        {"ResolveUser", Fn([model](LuaState& l) {
             // Works without a VK manager or page: the profile passed in and the model's loader
             // are all it uses.
             auto profile = netmodule::ProfileArg<VKOwnProfile>(l, 1, Where("ResolveUser"));
             GameModel& m = netmodule::ModelOf(l, model, Where("ResolveUser"));
             return netmodule::WaitAccount(l, Where("ResolveUser"), [&m, profile] {
                 return m.userLoader().loadUserFromVK(profile);
             });
         })},
        {"HasPromoGift",
         Fn([](LuaState& l) { return Promo(l, "HasPromoGift", "Has promo gift", false); })},
        {"UsePromoGift",
         Fn([](LuaState& l) { return Promo(l, "UsePromoGift", "Use promo gift", true); })},
    });
    return 1;
}

}  // namespace match3
