/*
 * Gives scripts the game's time from WorldTime and calendar facts from the device clock. The two
 * sources stay separate: GetTimestamp and IsTimestampTrusted ask WorldTime, while the timezone
 * offset and the default date use DeviceSeconds. WorldTime is captured by reference and must
 * outlive these functions.
 */
#include "lua/modules/LuaTimeModule.h"

#include <cmath>
#include <cstdio>

#include "app/WorldTime.h"
#include "lua/LuaState.h"
#include "platform/Platform.h"
#include "platform/WallClock.h"

namespace kestrel {
namespace {

int64_t DeviceSeconds() {
    const int64_t ms = platform::WallClock::current().epochMs();
    // Rounds down on both sides of zero, where plain division would round toward it: -1 ms gives
    // -1 and -1001 ms gives -2.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

// The moment GetDateString formats: the device clock without arguments, 0 for nil.
int64_t DateMoment(LuaState& l) {
    // The argument count tells a call without arguments from one with an explicit nil.
    if (l.getTop() == 0)
        return DeviceSeconds();
    if (l.isNil(1))
        return 0;
    if (!l.isNumber(1))
        l.error("GetDateString: expected a timestamp at argument 1, got " + l.getTypeName(1));
    const double seconds = std::floor(l.toNumber(1));
    // Beyond the years a calendar of four digits shows, and what time_t holds everywhere.
    constexpr double Limit = 253402300800.0;
    // Must come before the cast, which is undefined for values int64_t cannot hold. Not-a-number
    // passes both comparisons, so it needs isfinite.
    if (!std::isfinite(seconds) || seconds <= -Limit || seconds >= Limit)
        l.error("GetDateString: the timestamp is out of range");
    return static_cast<int64_t>(seconds);
}

}  // namespace

int LuaTimeModule::load(LuaState& lua) {
    WorldTime& time = time_;
    lua.pushTable(Record{
        {"GetTimestamp", LuaFunction::Make([&time](LuaState& l) {
             if (l.getTop() >= 1 && l.toBoolean(1))
                 l.pushNumber(time.getFloatTimestamp());
             else
                 l.pushNumber(time.getTimestamp());
             return 1;
         })},
        {"GetTimezoneOffset", LuaFunction::Make([](LuaState& l) {
             // Uses the offset in force now, turned from minutes into seconds: 120 gives 7200.
             l.pushNumber(platform::Platform::date().timezoneOffsetMinutes(DeviceSeconds()) * 60.0);
             return 1;
         })},
        {"IsTimestampTrusted", LuaFunction::Make([&time](LuaState& l) {
             l.pushBoolean(time.isTrusted());
             return 1;
         })},
        {"GetDateString", LuaFunction::Make([](LuaState& l) {
             const platform::CalendarDate date =
                 platform::Platform::date().localDate(DateMoment(l));
             char text[32];
             // Month and day are padded to two digits: 2024, 3 and 7 give "20240307".
             std::snprintf(text, sizeof text, "%d%02d%02d", date.year, date.month, date.day);
             l.pushString(text);
             return 1;
         })},
    });
    return 1;
}

}  // namespace kestrel
