#include "match3/model/LuaGameModelModule.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "data/NumberText.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaState.h"
#include "match3/game/lua/LuaMatchValues.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelArguments.h"
#include "match3/model/UserProfile.h"
#include "match3/model/match/LeagueDuelSession.h"
#include "match3/model/match/MatchMakingData.h"
#include "match3/model/match/MatchRequest.h"
#include "match3/model/match/MatchSource.h"
#include "match3/model/match/opponent/OpponentSpinner.h"
#include "match3/model/user/avatar/AvatarBitmapWrapper.h"
#include "match3/model/user/avatar/AvatarSelectorSlot.h"
#include "match3/service/ads/AdResult.h"
#include "match3/service/facebook/FBConnectResponse.h"
#include "match3/service/facebook/FacebookOwnProfile.h"
#include "match3/service/gamepush/GamePushConnection.h"
#include "match3/service/google/GoogleConnectResponse.h"
#include "match3/service/google/GoogleProfile.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/ok/OKConnectResponse.h"
#include "match3/service/ok/OKOwnProfile.h"
#include "match3/service/save/FetchResult.h"
#include "match3/service/save/PlayerStateSnapshot.h"
#include "match3/service/save/SavePatch.h"
#include "match3/service/save/SaveSnapshot.h"
#include "match3/service/social/LuaSocialProfileTypes.h"
#include "match3/service/user/UserState.h"
#include "match3/service/vk/VKConnectResponse.h"
#include "match3/service/vk/VKOwnProfile.h"
#include "match3/service/y8/Y8Profile.h"
#include "match3/service/yandex/YandexConnection.h"
#include "shell/adaptive/LuaAdaptiveUI.h"
#include "shell/display/LuaDisplayModule.h"
#include "shell/display/LuaDisplayTypes.h"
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
// numbers in their shortest form. The integers a double holds exactly are written directly,
// which is what almost every key of a player table is.
std::string NumberKeyText(LuaState& lua, int idx) {
    const double number = lua.toNumber(idx);
    if (std::trunc(number) == number && std::fabs(number) < 9007199254740992.0) {
        char digits[24];
        const auto written =
            std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(number));
        return std::string(digits, written.ptr);
    }
    lua.pushValue(idx);
    std::string text = *lua.toString(-1);
    lua.pop();
    const bool integer =
        !text.empty() && std::all_of(text.begin() + (text[0] == '-' ? 1 : 0), text.end(),
                                     [](char c) { return c >= '0' && c <= '9'; });
    return integer ? text : kestrel::NumberText::format(number);
}

struct Extraction {
    LuaState& lua;
    // The tables open on the way to the current one, to refuse a table inside itself.
    std::vector<uintptr_t> path;
    // The working lists of the table open at each depth, kept for the next table of that
    // depth, so that a table costs the allocations of its object alone. A deque, so that
    // those of a table stay where they are while deeper ones are added.
    struct Scratch {
        std::vector<std::pair<std::string, Value>> entries;
        std::vector<bool> fromNumber;
        std::vector<uint32_t> order;
        std::vector<std::pair<std::string, Value>> sorted;
    };
    std::deque<Scratch> scratch;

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
    if (scratch.size() <= static_cast<size_t>(depth))
        scratch.resize(depth + 1);
    Scratch& work = scratch[depth];
    auto& entries = work.entries;
    auto& fromNumber = work.fromNumber;
    entries.clear();
    fromNumber.clear();
    lua.pushNil();
    while (lua.next(idx)) {
        const int keyType = lua.getType(-2);
        if (keyType == TypeString || keyType == TypeNumber) {
            std::string key = keyType == TypeString ? *lua.toString(-2) : NumberKeyText(lua, -2);
            if (keyType == TypeNumber || key.empty() || key[0] != '_') {
                Value converted = value(lua.getAbsIndex(-1), depth + 1);
                entries.emplace_back(std::move(key), std::move(converted));
                fromNumber.push_back(keyType == TypeNumber);
            }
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
    // The positions are sorted, not the entries, which are moved once, into the object.
    auto& order = work.order;
    order.resize(entries.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const int compared = entries[a].first.compare(entries[b].first);
        return compared != 0 ? compared < 0 : !fromNumber[a] && fromNumber[b];
    });
    auto& sorted = work.sorted;
    sorted.clear();
    for (const uint32_t at : order) {
        auto& entry = entries[at];
        // The string key of the same text came first and was kept.
        if (!sorted.empty() && entry.first == sorted.back().first) {
            kestrel::Log.error(LuaGameModelModule::LogSender,
                               "invalid key found inside player data: number $(key) beside the "
                               "string key of the same text",
                               kestrel::Record{{"key", entry.first}});
            continue;
        }
        sorted.push_back(std::move(entry));
    }
    entries.clear();
    auto object = std::make_shared<kestrel::Record>();
    object->appendRange(std::make_move_iterator(sorted.begin()),
                        std::make_move_iterator(sorted.end()));
    sorted.clear();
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

using modelargs::Fn;

// The network's application field of a connect response and the method that reads it.
template <class R>
struct AppField {
    const char* method = nullptr;
    std::string R::*field = nullptr;
};

// A connect response's methods: getStatus (the code), getToken (the server token) and the
// application field where the network has one.
template <class R>
kestrel::Record ConnectResponseMethods(const char* shortName, AppField<R> app = {}) {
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
    return methods;
}

kestrel::Record UserStateMethods() {
    return kestrel::Record{{"getUID", Fn([](LuaState& l) {
                                l.pushString(Self<LuaUserState>(l, "UserState")->user->getUID());
                                return 1;
                            })}};
}

// The ids as stored, not translated.
kestrel::Record UserProfileMethods() {
    return kestrel::Record{{"getNickname", Fn([](LuaState& l) {
                                l.pushString(Self<UserProfile>(l, "UserProfile")->getNickname());
                                return 1;
                            })},
                           {"getAvatar", Fn([](LuaState& l) {
                                l.pushString(Self<UserProfile>(l, "UserProfile")->getAvatar());
                                return 1;
                            })}};
}

// The player data as a table; nil when there is none.
kestrel::Record SaveSnapshotMethods() {
    return kestrel::Record{{"get_data", Fn([](LuaState& l) {
                                l.push(Self<SaveSnapshot>(l, "SaveSnapshot")->data);
                                return 1;
                            })}};
}

kestrel::Record SavePatchMethods() {
    return kestrel::Record{{"getData", Fn([](LuaState& l) {
                                l.push(Self<SavePatch>(l, "SavePatch")->data);
                                return 1;
                            })}};
}

// Empty: the snapshot carries no save bytes.
kestrel::Record PlayerStateSnapshotMethods() {
    return kestrel::Record{{"isEmpty", Fn([](LuaState& l) {
                                const auto self =
                                    Self<PlayerStateSnapshot>(l, "PlayerStateSnapshot");
                                l.pushBoolean(!self->data || self->data->length() == 0);
                                return 1;
                            })}};
}

// The read's snapshot, descending from itself.
kestrel::Record FetchResultMethods() {
    return kestrel::Record{{"toSnapshot", Fn([](LuaState& l) {
                                l.pushObject(Self<FetchResult>(l, "FetchResult")->toSnapshot());
                                return 1;
                            })}};
}

// One type of the module: its name, its base's name (empty: none) and its methods.
struct ModelTypeRow {
    std::string name;
    std::string base;
    kestrel::Record methods;
};

}  // namespace

void LuaGameModelModule::registerTypes(kestrel::LuaContext& context) const {
    // The bases come first: a type over a base not yet registered fails the load.
    const std::vector<ModelTypeRow> rows = {
        {LuaSocialProfileTypes::Base, "", {}},
        {"match3::AvatarObject", kestrel::luadisplay::DisplayObjectType, AvatarObjectMethods()},
        {"match3::AvatarWidget", kestrel::luaui::WidgetType, AvatarWidgetMethods()},
        {MatchRequest::ClassName, "", MatchRequestMethods()},
        {Match3LevelObject::ClassName, "", matchLevelMethods()},
        {UserProfile::ClassName, "", UserProfileMethods()},
        {MatchSource::ClassName, "", MatchSourceMethods()},
        {MatchSourceTutorial::ClassName, MatchSource::ClassName, MatchSourceTutorialMethods()},
        {MatchSourceLeague::ClassName, MatchSource::ClassName, MatchSourceLeagueMethods()},
        {MatchMakingData::ClassName, "", MatchMakingDataMethods()},
        {GameReplayObject::ClassName, "", GameReplayMethods()},
        {Match3EnvironmentObject::ClassName, "", EnvironmentMethods()},
        {Match3PlayConfigObject::ClassName, "", {}},
        {SaveSnapshot::ClassName, "", SaveSnapshotMethods()},
        {LeagueDuelSession::ClassName, "", LeagueDuelSessionMethods()},
        {OpponentSpinner::ClassName, "", OpponentSpinnerMethods()},
        {"match3::AvatarSelector", kestrel::luaui::WidgetType, AvatarSelectorMethods()},
        {AvatarSelectorSlot::ClassName, "", AvatarSelectorSlotMethods()},
        {AvatarBitmapWrapper::ClassName, "", {}},
        {Match3ControllerObject::ClassName, "", {}},
        {AdResult::ClassName, "", AdResultMethods()},
        // OK answers through getVKApp as well: the scripts read the application of both
        // networks the same way.
        {FBConnectResponse::ClassName, "",
         ConnectResponseMethods<FBConnectResponse>("FBConnectResponse",
                                                   {"getFBApp", &FBConnectResponse::fb_app})},
        {VKConnectResponse::ClassName, "",
         ConnectResponseMethods<VKConnectResponse>("VKConnectResponse",
                                                   {"getVKApp", &VKConnectResponse::vk_app})},
        {OKConnectResponse::ClassName, "",
         ConnectResponseMethods<OKConnectResponse>("OKConnectResponse",
                                                   {"getVKApp", &OKConnectResponse::ok_app})},
        {YandexConnectResponse::ClassName, "",
         ConnectResponseMethods<YandexConnectResponse>("YandexConnectResponse")},
        {Y8ConnectResponse::ClassName, "",
         ConnectResponseMethods<Y8ConnectResponse>("Y8ConnectResponse")},
        {GoogleConnectResponse::ClassName, "",
         ConnectResponseMethods<GoogleConnectResponse>("GoogleConnectResponse")},
        {GamePushConnectResponse::ClassName, "",
         ConnectResponseMethods<GamePushConnectResponse>(
             "GamePushConnectResponse", {"getProjectID", &GamePushConnectResponse::project_id})},
        {SavePatch::ClassName, "", SavePatchMethods()},
        {UserStateType, "", UserStateMethods()},
        {PlayerStateSnapshot::ClassName, "", PlayerStateSnapshotMethods()},
        {FetchResultType, "", FetchResultMethods()},
        {Match3EnginePresetObject::ClassName, "", {}},
    };
    for (const ModelTypeRow& row : rows)
        context.registerTypeMetatable(row.name, row.methods, row.base);
}

void LuaGameModelModule::PushUserState(LuaState& lua, const std::shared_ptr<UserState>& user) {
    if (!user) {
        lua.pushNil();
        return;
    }
    lua.pushObject(std::make_shared<LuaUserState>(user));
}

std::shared_ptr<UserState> LuaGameModelModule::ToUserState(LuaState& lua, int index) {
    const auto object = lua.toUserdataObjectAs<LuaUserState>(index, UserStateType);
    return object ? object->user : nullptr;
}

std::shared_ptr<kestrel::Object> LuaGameModelModule::UserStateObject(
    const std::shared_ptr<UserState>& user) {
    return user ? std::make_shared<LuaUserState>(user) : nullptr;
}

int LuaGameModelModule::load(LuaState& lua) {
    lua.require(kestrel::LuaDisplayModule::Name);
    lua.require(kestrel::LuaAdaptiveUI::Name);
    registerTypes(lua.getContext());
    kestrel::Record table;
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
    addDailyFunctions(table);
    addAdFunctions(table);
    addAccountFunctions(table);
    addFriendsFunctions(table);
    addSpinnerFunctions(table);
    addAvatarFunctions(table);
    lua.pushTable(table);
    return 1;
}

Value LuaGameModelModule::ExtractData(LuaState& lua, int index) {
    Extraction extraction{lua, {}, {}};
    return extraction.value(lua.getAbsIndex(index), 0);
}

}  // namespace match3
