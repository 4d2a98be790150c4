/*
 * Builds the Lua table through which scripts send analytics events and user properties. Each entry
 * reads its arguments from the Lua stack, converts them to native values and passes them to a
 * sink, giving no result back to the script. sendDelayed alone queues its event; the others reach
 * their sink during the call. load stores the table under the global name and also leaves it on
 * the stack as its one result.
 */
#include "match3/model/network/LuaAnalytics.h"

#include "analytics/Analytics.h"
#include "analytics/FacebookAnalyticsManager.h"
#include "async/Async.h"
#include "log/Logger.h"
#include "lua/LuaState.h"
#include "match3/model/network/NetworkModule.h"
#include "match3/service/ads/YandexMobile.h"

namespace match3 {

using kestrel::LuaState;
using kestrel::Value;
using netmodule::Fn;

namespace {

// The event id, event name or key: nil is the empty text, a number its text.
std::string Key(LuaState& lua, int idx) {
    // Tested before the conversion, so that nil gives an empty text and does not end in the error
    // below.
    if (lua.isNil(idx))
        return {};
    std::optional<std::string> text = lua.toString(idx);
    if (!text)
        lua.error(std::string(LuaAnalytics::Name) + ": expected a text, got " +
                  lua.getTypeName(idx));
    return *text;
}

}  // namespace

int LuaAnalytics::load(LuaState& lua) {
    lua.pushTable(kestrel::Record{
        {"send", Fn([](LuaState& l) {
             const std::string event = Key(l, 1);
             kestrel::Analytics::Instance().send(event, l.toObject(2));
             return 0;
         })},
        {"fba_send", Fn([](LuaState& l) {
             const std::string event = Key(l, 1);
             kestrel::FacebookAnalyticsManager::Instance().send_event(event, l.toObject(2));
             return 0;
         })},
        {"sendDelayed", Fn([](LuaState& l) {
             // Both arguments are converted now and moved into the queued work: the stack slots
             // belong to this call, which is over by the time the work runs.
             std::string event = Key(l, 1);
             Value props = l.toObject(2);
             kestrel::Async::Instance().register_once(
                 [event = std::move(event), props = std::move(props)] {
                     // The script has returned: a sink's error is logged, and the other work
                     // of the queue goes on.
                     try {
                         kestrel::Analytics::Instance().send(event, props);
                     } catch (const std::exception& e) {
                         kestrel::Log.error(LuaAnalytics::LogSender,
                                            "The delayed event $(event) failed: $(err)",
                                            kestrel::Record{{"event", event}, {"err", e.what()}});
                     }
                 });
             return 0;
         })},
        {"sendMetrica", Fn([](LuaState& l) -> int {
             const std::string where = std::string(LuaAnalytics::Name) + ".sendMetrica";
             if (!netmodule::OnAndroid())
                 l.error(where + ": AppMetrica exists only in the Android app");
             YandexMobile* metrica = YandexMobile::Instance();
             if (!metrica)
                 l.error(where + ": the Yandex network did not start on this device");
             // Read after the two checks above, so a script outside Android gets the platform
             // error even when its key is wrong as well.
             const std::string event = Key(l, 1);
             const Value props = l.toObject(2);
             try {
                 metrica->send(event, props);
             } catch (const std::exception& e) {
                 // Turns the native exception into a script error that starts with the name of
                 // this function.
                 l.error(where + ": " + e.what());
             }
             return 0;
         })},
        {"updateUser", Fn([](LuaState& l) {
             kestrel::IAnalytics& sink = kestrel::Analytics::Instance();
             // With a table the second argument is not read: each entry becomes one update, and an
             // empty table makes none.
             if (l.isTable(1)) {
                 const Value entries = l.toObject(1);
                 if (entries.isArray()) {
                     const auto& list = *entries.asArray();
                     // List positions count from 0 and serve as keys: a list of two values updates
                     // "0" and "1".
                     for (size_t i = 0; i < list.size(); ++i)
                         sink.updateUser(std::to_string(i), list[i]);
                 } else if (entries.isRecord()) {
                     for (const auto& [key, value] : *entries.asRecord())
                         sink.updateUser(key, value);
                 }
                 return 0;
             }
             const std::string key = Key(l, 1);
             sink.updateUser(key, l.toValue(2));
             return 0;
         })},
    });
    // Duplicated because setGlobal takes the top value off the stack; the first copy stays as the
    // result that the return value of 1 announces.
    lua.pushValue(-1);
    lua.setGlobal(Global);
    return 1;
}

}  // namespace match3
