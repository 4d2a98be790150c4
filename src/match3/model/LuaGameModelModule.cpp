#include "match3/model/LuaGameModelModule.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "data/NumberText.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaState.h"
#include "match3/model/GameModel.h"
#include "match3/model/UserProfile.h"
#include "match3/service/HostSession.h"
#include "match3/service/facebook/FBConnectResponse.h"
#include "match3/service/facebook/FacebookOwnProfile.h"
#include "match3/service/gamepush/GamePushConnection.h"
#include "match3/service/google/GoogleConnectResponse.h"
#include "match3/service/google/GoogleProfile.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/ok/OKConnectResponse.h"
#include "match3/service/ok/OKOwnProfile.h"
#include "match3/service/social/LuaSocialProfileTypes.h"
#include "match3/service/user/UserState.h"
#include "match3/service/vk/VKConnectResponse.h"
#include "match3/service/vk/VKOwnProfile.h"
#include "match3/service/y8/Y8Profile.h"
#include "match3/service/yandex/YandexConnection.h"
#include "shell/modules/LuaWait.h"

namespace match3 {

namespace {

using kestrel::LuaState;
using kestrel::Value;

// Lua type codes (lua.h), without including the interpreter's headers here.
constexpr int TypeBoolean = 1;
constexpr int TypeNumber = 3;
constexpr int TypeString = 4;
constexpr int TypeTable = 5;

void LogInvalidType(const std::string& type) {
    kestrel::Log.error(LuaGameModelModule::LogSender,
                       "invalid type found inside player data: $(type)",
                       kestrel::Record{{"type", type}});
}

// A number key as the text it is saved under: integers exactly as Lua writes them, other
// numbers in their shortest form.
std::string NumberKeyText(LuaState& lua, int idx) {
    lua.pushValue(idx);
    std::string text = *lua.toString(-1);
    lua.pop();
    const bool integer =
        !text.empty() && std::all_of(text.begin() + (text[0] == '-' ? 1 : 0), text.end(),
                                     [](char c) { return c >= '0' && c <= '9'; });
    return integer ? text : kestrel::NumberText::format(lua.toNumber(idx));
}

struct Extraction {
    LuaState& lua;
    // The tables open on the way to the current one, to refuse a table inside itself.
    std::vector<uintptr_t> path;

    Value value(int idx, int depth);
    Value table(int idx, int depth);
};

Value Extraction::value(int idx, int depth) {
    switch (lua.getType(idx)) {
        case -1:
        case 0:
            return Value(nullptr);
        case TypeBoolean:
            return Value(lua.toBoolean(idx));
        case TypeNumber:
            return Value(lua.toNumber(idx));
        case TypeString:
            return Value(*lua.toString(idx));
        case TypeTable:
            return table(idx, depth);
        default:
            LogInvalidType(lua.getTypeName(idx));
            return Value(nullptr);
    }
}

Value Extraction::table(int idx, int depth) {
    const uintptr_t identity = lua.toPointer(idx);
    if (depth >= LuaState::MaxConversionDepth ||
        std::find(path.begin(), path.end(), identity) != path.end()) {
        LogInvalidType(depth >= LuaState::MaxConversionDepth
                           ? "table nested deeper than " + std::to_string(depth) + " levels"
                           : "table inside itself");
        return Value(nullptr);
    }
    path.push_back(identity);
    lua.checkStack(3);
    struct Entry {
        std::string key;
        bool fromNumber;
        Value value;
    };
    std::vector<Entry> entries;
    lua.pushNil();
    while (lua.next(idx)) {
        const int keyType = lua.getType(-2);
        if (keyType == TypeString || keyType == TypeNumber) {
            std::string key = keyType == TypeString ? *lua.toString(-2) : NumberKeyText(lua, -2);
            if (keyType == TypeNumber || key.empty() || key[0] != '_')
                entries.push_back(
                    {std::move(key), keyType == TypeNumber, value(lua.getAbsIndex(-1), depth + 1)});
        } else {
            kestrel::Log.error(LuaGameModelModule::LogSender,
                               "invalid key found inside player data: $(type)",
                               kestrel::Record{{"type", lua.getTypeName(-2)}});
        }
        lua.pop();
    }
    path.pop_back();
    // In key order, so that the object does not depend on the table's traversal; a number
    // key and a string key of the same text would both be that one key, and the string wins.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.key != b.key ? a.key < b.key : !a.fromNumber && b.fromNumber;
    });
    auto object = std::make_shared<kestrel::Record>();
    std::vector<bool> duplicate(entries.size(), false);
    for (size_t i = 1; i < entries.size(); ++i)
        duplicate[i] = entries[i].key == entries[i - 1].key;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (duplicate[i]) {
            kestrel::Log.error(LuaGameModelModule::LogSender,
                               "invalid key found inside player data: number $(key) beside the "
                               "string key of the same text",
                               kestrel::Record{{"key", entries[i].key}});
            continue;
        }
        object->append(std::move(entries[i].key), std::move(entries[i].value));
    }
    return Value(object);
}

// An account lent to the scripts.
class LuaUserState : public kestrel::Object {
public:
    explicit LuaUserState(std::shared_ptr<UserState> user) : user(std::move(user)) {}
    std::string className() const override { return LuaGameModelModule::UserStateType; }
    std::shared_ptr<UserState> user;
};

template <class T>
std::shared_ptr<T> Self(LuaState& lua, const char* typeName) {
    auto self = std::dynamic_pointer_cast<T>(lua.toUserdataObject(1));
    if (!self)
        lua.errorInvalidSelf(typeName);
    return self;
}

kestrel::LuaFunctionPtr Fn(kestrel::LuaFunction::Body body) {
    return kestrel::LuaFunction::Make(std::move(body));
}

// The network's application field of a connect response and the method that reads it.
template <class R>
struct AppField {
    const char* method = nullptr;
    std::string R::*field = nullptr;
};

// A connect response's type: getStatus (the code), getToken (the server token, nil when the
// answer had none) and the application field where the network has one.
template <class R>
void RegisterConnectResponse(kestrel::LuaContext& context, const char* shortName,
                             AppField<R> app = {}) {
    kestrel::Record methods{
        {"getStatus", Fn([shortName](LuaState& l) {
             l.pushString(Self<R>(l, shortName)->code);
             return 1;
         })},
        {"getToken", Fn([shortName](LuaState& l) {
             l.pushString(Self<R>(l, shortName)->auth_token);
             return 1;
         })},
    };
    if (app.method)
        methods.append(app.method, Value(Fn([shortName, field = app.field](LuaState& l) {
                           l.pushString(Self<R>(l, shortName).get()->*field);
                           return 1;
                       })));
    context.registerTypeMetatable(R::ClassName, methods);
}

// The module's functions that a later step builds; each is refused by name until then.
constexpr const char* UnbuiltFunctions[] = {
    "LoadUser",
    "CreateUser",
    "LoginTempkey",
    "LoginWithPKey",
    "LoginWithToken",
    "LoginFB",
    "LoginFBWithProfile",
    "ResetUser",
    "IsNewUserAllowed",
    "HasConnectFB",
    "ConnectFB",
    "ValidateFB",
    "MergeFB",
    "LoadLocalUser",
    "TryUpdateUserInfo",
    "LoadLocalSave",
    "MergeSnapshotToFetchResult",
    "GetPlayerData",
    "SavePlayer",
    "ForceServerSave",
    "ServerSave",
    "GetPatch",
    "ConsumePatch",
    "IsInteractiveCloudMergeRequired",
    "PerformInteractiveMerge",
    "FetchCloudSave",
    "UserWithSnapshot",
    "UserWithFetchResult",
    "SavePublicPlayerData",
    "UpdateUserInfo",
    "QueryAuthToken",
    "CheckMerge",
    "MergeAccounts",
    "IsSessionLost",
    "DoesUserMatchSocialLogin",
    "MatchMaking",
    "RetrieveRatingFromMatchMaking",
    // The accounts, logins, sessions.
    "GetUID",
    "GetUIDFromToken",
    "GenerateTempkey",
    "LoadSaveWithToken",
    "LoadRemoteSave",
    "SetUser",
    "HasUserProvider",
    "NeedsRestart",
    "HappyTime",
    "SetPlaying",
    "GetFacebookAuth",
    "GetDefaultProfile",
    "GetLastSessionUnexpectedExit",
    "ResetSession",
    // The daily challenge.
    "SubmitDailyRecord",
    "UpdateDailyLeaderboard",
    "ForceUpdateDailyLeaderboard",
    "FinishDailyChallenge",
    "LoadDailyReplay",
    "ForceFinishDailyChallenge",
    // The friends.
    "HasFriendsAndPartners",
    "HasInviteFriends",
    "InviteFriends",
    "RequestFriendsUpdate",
    "ResolveFriendsProfiles",
    // The avatars.
    "PreloadAvatar",
    "GetAvatarGroup",
    "UploadAvatar",
    "FetchAvatarImage",
    "IsSameAvatarSource",
    "IsBuiltinAvatar",
    "DoesAvatarNeedLink",
    "CreateAvatarWidget",
    "CreateAvatar",
    "CreateAvatarSelector",
    "CreateOpponentSpinner",
    "CreateAvatarSpinnerImage",
    // The ads.
    "GetAdsModel",
    "GetAdsInterMode",
    "HasAds",
    "GetAdsCooldown",
    "HasInterstitialAds",
    "HasPrerollAds",
    "GetPrerollAdResult",
    "ShowVideoAd",
    "ShowRewardAd",
    "PrepareRewardAd",
    "PrepareVideoAd",
    "ShouldPreloadRewardAd",
    "ShouldPreloadInterAd",
    "SetAllowPreroll",
    "SetRewardedAdBlock",
    "SetInterstitialAdBlock",
};

}  // namespace

void LuaGameModelModule::RegisterTypes(kestrel::LuaContext& context) {
    LuaSocialProfileTypes::RegisterBase(context);
    if (context.findTypeRecordByName(UserStateType))
        return;
    context.registerTypeMetatable(
        UserStateType,
        kestrel::Record{{"getUID", Fn([](LuaState& l) {
                             l.pushString(Self<LuaUserState>(l, "UserState")->user->getUID());
                             return 1;
                         })}});
    // The ids as stored, not translated.
    context.registerTypeMetatable(
        UserProfile::ClassName,
        kestrel::Record{{"getNickname", Fn([](LuaState& l) {
                             l.pushString(Self<UserProfile>(l, "UserProfile")->getNickname());
                             return 1;
                         })},
                        {"getAvatar", Fn([](LuaState& l) {
                             l.pushString(Self<UserProfile>(l, "UserProfile")->getAvatar());
                             return 1;
                         })}});
    for (const char* profile :
         {FacebookOwnProfile::ClassName, GoogleProfile::ClassName, VKOwnProfile::ClassName,
          OKOwnProfile::ClassName, MYOwnProfile::ClassName, Y8Profile::ClassName,
          YandexProfile::ClassName, GamePushProfile::ClassName})
        LuaSocialProfileTypes::RegisterProfile(context, profile);
    // OK answers through getVKApp as well: the scripts read the application of both networks
    // the same way.
    RegisterConnectResponse<FBConnectResponse>(context, "FBConnectResponse",
                                               {"getFBApp", &FBConnectResponse::fb_app});
    RegisterConnectResponse<VKConnectResponse>(context, "VKConnectResponse",
                                               {"getVKApp", &VKConnectResponse::vk_app});
    RegisterConnectResponse<OKConnectResponse>(context, "OKConnectResponse",
                                               {"getVKApp", &OKConnectResponse::ok_app});
    RegisterConnectResponse<GamePushConnectResponse>(
        context, "GamePushConnectResponse", {"getProjectID", &GamePushConnectResponse::project_id});
    RegisterConnectResponse<GoogleConnectResponse>(context, "GoogleConnectResponse");
    RegisterConnectResponse<Y8ConnectResponse>(context, "Y8ConnectResponse");
    RegisterConnectResponse<YandexConnectResponse>(context, "YandexConnectResponse");
}

void LuaGameModelModule::PushUserState(LuaState& lua, const std::shared_ptr<UserState>& user) {
    if (!user) {
        lua.pushNil();
        return;
    }
    lua.pushObject(std::make_shared<LuaUserState>(user));
}

std::shared_ptr<kestrel::Object> LuaGameModelModule::UserStateObject(
    const std::shared_ptr<UserState>& user) {
    return user ? std::make_shared<LuaUserState>(user) : nullptr;
}

int LuaGameModelModule::load(LuaState& lua) {
    RegisterTypes(lua.getContext());
    registerMatchTypes(lua.getContext());
    kestrel::Record table;
    for (const char* name : UnbuiltFunctions) {
        const std::string text = std::string(Name) + "." + name + " is not built yet";
        table.append(name, Value(Fn([text](LuaState& l) -> int { l.error(text); })));
    }
    // SetAdProvider(type): the host session's current advertisement provider becomes the
    // named one.
    table.append("SetAdProvider", Value(Fn([](LuaState& l) -> int {
                     // A number would pass as a text in Lua; only a text names a provider.
                     if (l.getTypeName(1) != "string")
                         l.error(std::string(Name) +
                                 ".SetAdProvider: the provider type must be "
                                 "a text, not " +
                                 l.getTypeName(1));
                     HostSession::Instance().setAdProvider(*l.toString(1));
                     return 0;
                 })));
    // FirstLoginFailed(): the scripts' first login failed; the model reloads the page or logs.
    // The functions keep their own copy: a module may go before the table it loaded.
    // Initialize(): suspends until the model's profile texts are read.
    table.append("Initialize", Value(Fn([services = model_](LuaState& l) -> int {
                     GameModel* model = services.model ? services.model() : nullptr;
                     kestrel::DataRegistry* data = services.data ? services.data() : nullptr;
                     if (!model || !data)
                         l.error(std::string(Name) + ".Initialize: there is no game model");
                     return kestrel::luamodule::WaitFor(l, "Initialize", [model, data] {
                         return model->initialize(*data)->then(
                             [](const Value&) { return Value(kestrel::Record{}); });
                     });
                 })));
    table.append("FirstLoginFailed", Value(Fn([source = model_.model](LuaState& l) -> int {
                     GameModel* model = source ? source() : nullptr;
                     if (!model)
                         l.error(std::string(Name) + ".FirstLoginFailed: there is no game model");
                     model->reportAuthFailed();
                     return 0;
                 })));
    addMatchFunctions(table);
    lua.pushTable(table);
    return 1;
}

Value LuaGameModelModule::ExtractData(LuaState& lua, int index) {
    Extraction extraction{lua, {}};
    return extraction.value(lua.getAbsIndex(index), 0);
}

}  // namespace match3
