/*
 * Collects notification records from Lua scripts and hands them to the device as one set. load()
 * gives Lua a table of functions bound to this object, so they share one pending list: begin
 * empties it, schedule appends to it and commit passes it on. Commit leaves the list as it is, so
 * a schedule without a new begin adds to the set already sent. Number arguments are checked in the
 * Lua functions, while the C++ methods take records as they come.
 */
#include "match3/service/push/LuaNotifications.h"

#include <cmath>
#include <cstdint>

#include "config/DeveloperData.h"
#include "data/JsonText.h"
#include "data/NumberText.h"
#include "log/Logger.h"
#include "lua/LuaState.h"
#include "lua/modules/LuaModuleSupport.h"
#include "match3/service/push/Notifications.h"

namespace match3 {

using kestrel::LuaFunction;
using kestrel::LuaState;
using kestrel::Record;
using kestrel::Value;

namespace {

// A number argument cut toward zero; anything that is no number, or whose integer part
// is not a finite 32-bit signed integer, raises a Lua error naming the argument.
int32_t IntArg(LuaState& lua, int idx, const char* name) {
    // The type itself is tested, so a numeric string such as "5" is refused although Lua could
    // convert it.
    if (lua.getTypeName(idx) != "number")
        lua.error(std::string("core.notif.schedule: ") + name + " (argument " +
                  std::to_string(idx) + ") must be a number, got " + lua.getTypeName(idx));
    // Cutting comes before the range check: 2147483647.9 becomes 2147483647 and passes, while
    // 2147483648 is refused. NaN and the infinities survive trunc and fail isfinite.
    const double value = std::trunc(lua.toNumber(idx));
    if (!std::isfinite(value) || value < -2147483648.0 || value > 2147483647.0)
        lua.error(std::string("core.notif.schedule: ") + name + " (argument " +
                  std::to_string(idx) + ") must be a 32-bit integer, got " +
                  kestrel::NumberText::format(lua.toNumber(idx)));
    // Converting a double outside the target range is undefined in C++, so this cast relies on the
    // check above and on lua.error() not returning.
    return static_cast<int32_t>(value);
}

bool reportNotifications() {
    const std::optional<Value> flag = kestrel::DeveloperData::Instance().read("report-notif");
    // Only a missing flag or the boolean false turns the report off; the number 0 or the text
    // "false" turns it on.
    return flag && !(flag->isBool() && !flag->asBool());
}

}  // namespace

void LuaNotifications::begin(std::string playerName, bool disableNight) {
    pending_.clear();
    playerName_ = std::move(playerName);
    disableNight_ = disableNight;
}

void LuaNotifications::schedule(kestrel::NotificationRecord record) {
    pending_.push_back(std::move(record));
}

std::string LuaNotifications::ReportText(const std::vector<kestrel::NotificationRecord>& records) {
    std::string notif;
    for (const kestrel::NotificationRecord& r : records) {
        // The line break comes first, so the records start below the log message's own line, and
        // an empty set gives an empty text.
        notif += "\n\t";
        notif += kestrel::JsonText::compact(Record{{"typeID", r.typeID},
                                                   {"collapseID", r.collapseID},
                                                   {"text", r.text},
                                                   {"channelID", r.channelID},
                                                   {"priority", r.priority},
                                                   {"begin", r.beginTime},
                                                   {"end", r.endTime},
                                                   {"delete", r.deleteTime}});
    }
    return notif;
}

void LuaNotifications::commit() {
    // With an empty set the flag is not even read.
    if (!pending_.empty() && reportNotifications())
        kestrel::Log.trace("notif", "Notifications scheduled: $(notif)\n",
                           Record{{"notif", ReportText(pending_)}});
    // Instance() is asked first because it may create the object. The warning is kept for the
    // platform that should have one; elsewhere the set goes nowhere without a message.
    if (Notifications* device = Notifications::Instance())
        device->update(playerName_, disableNight_, pending_);
    else if (Notifications::IsAvailable())
        kestrel::Log.warning("notif",
                             "The native notification context is not built; $(count) "
                             "notifications are not scheduled",
                             Record{{"count", static_cast<double>(pending_.size())}});
}

int LuaNotifications::load(LuaState& lua) {
    // The functions hold a raw pointer to this object, which must therefore outlive their use by
    // the scripts. "available" is a plain value, fixed when the module is loaded.
    Record table{
        {"available", Notifications::IsAvailable()},
        {"begin", LuaFunction::Make([this](LuaState& l) {
             begin(kestrel::luamodule::TextArg(l, 1), l.toBoolean(2));
             return 0;
         })},
        {"schedule", LuaFunction::Make([this](LuaState& l) {
             // The record is filled completely before schedule() gets it, so a bad argument raises
             // its error without leaving a partial record in the set.
             kestrel::NotificationRecord r;
             r.typeID = kestrel::luamodule::TextArg(l, 1);
             r.collapseID = kestrel::luamodule::TextArg(l, 2);
             r.text = kestrel::luamodule::TextArg(l, 3);
             r.channelID = kestrel::luamodule::TextArg(l, 4);
             r.beginTime = IntArg(l, 5, "begin");
             r.endTime = IntArg(l, 6, "end");
             r.deleteTime = IntArg(l, 7, "delete");
             // Priority is the last argument, after the three times, although ReportText() lists
             // it before them.
             r.priority = IntArg(l, 8, "priority");
             schedule(std::move(r));
             return 0;
         })},
        {"commit", LuaFunction::Make([this](LuaState&) {
             commit();
             return 0;
         })},
    };
    // The returned 1 tells Lua that one result, the table, is on the stack; the functions inside
    // return 0 because they give nothing back.
    lua.pushTable(table);
    return 1;
}

}  // namespace match3
