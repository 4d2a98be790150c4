/*
 * Fills the Lua table of "core.utils" with functions and registers the metatables behind the two
 * object kinds it hands out, condition variables and random generators. Both metatables are set up
 * in load before the table is pushed, so they exist by the time a script can call CreateCondVar or
 * CreateRNG. Methods on those objects find their C++ object again through SelfRandom or
 * SelfCondVar at stack index 1. GetConfig is separate from the table: the host calls it to read a
 * Lua module as a Value, leaving the Lua stack as it was.
 */
#include "lua/modules/LuaUtils.h"

#include <cmath>

#include "app/GC.h"
#include "crypto/SHA1.h"
#include "lua/LuaContext.h"
#include "lua/LuaResumer.h"
#include "lua/modules/LuaModuleSupport.h"
#include "math/CRC32.h"
#include "platform/Platform.h"
#include "utils/Utf16.h"

namespace kestrel {

using luamodule::TextArg;
using luamodule::ToInt32;

namespace {

std::shared_ptr<LuaRandom> SelfRandom(LuaState& lua) {
    if (lua.isNil(1))
        lua.errorInvalidSelf("JavaLCG");
    return lua.toUserdataObjectAs<LuaRandom>(1, "kestrel::JavaLCG");
}

// The cast gives null both for a missing object and for one of another type, so one check covers
// both cases.
std::shared_ptr<LuaCondVar> SelfCondVar(LuaState& lua) {
    auto condvar = std::dynamic_pointer_cast<LuaCondVar>(lua.toUserdataObject(1));
    if (!condvar)
        lua.errorInvalidSelf("LuaCondVar");
    return condvar;
}

// Days since 1970-01-01 to the civil date (proleptic Gregorian).
void CivilFromDays(int64_t z, int64_t& year, int& month, int& day) {
    // Moves the origin to 0000-03-01. Counting years from March puts the leap day last, so month
    // lengths follow one formula. Day 0 becomes 719468: era 4, day 135080 of the era, year 369 of
    // the era, day 306 of that year, mp 10, which gives 1 January and 369 + 1600 + 1 = 1970.
    z += 719468;
    // Division truncates toward zero, so negative values are shifted by 146096 first to round down
    // to the right 400-year era.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

// Rounds toward negative infinity, so times before 1970 keep a non-negative remainder: -1 ms is
// day -1 with 86399999 ms in the day, that is 23:59:59.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

int LuaUtils::load(LuaState& lua) {
    LuaContext& context = lua.getContext();
    context.registerTypeMetatable("kestrel::LuaCondVar",
                                  Record{{"signal", LuaFunction::Make([](LuaState& l) {
                                              SelfCondVar(l)->signal();
                                              return 0;
                                          })},
                                         {"wait", LuaFunction::Make([](LuaState& l) {
                                              // The condition variable is itself the resumer that
                                              // the yielded coroutine is handed to.
                                              return l.yieldWithResumer(SelfCondVar(l));
                                          })}});
    context.registerTypeMetatable(
        "kestrel::JavaLCG",
        Record{{"seed", LuaFunction::Make([](LuaState& l) {
                    // Only initialize runs here; CreateRNG also applies scrambleFrom after it.
                    SelfRandom(l)->rng.initialize(0, ToInt32(l.toNumber(2)));
                    return 0;
                })},
               {"nextInt", LuaFunction::Make([](LuaState& l) {
                    l.pushNumber(SelfRandom(l)->rng.nextInt(ToInt32(l.toNumber(2))));
                    return 1;
                })},
               {"nextFloat", LuaFunction::Make([](LuaState& l) {
                    // Dividing a 30-bit draw by 2^30 keeps the result at or above 0 and below 1.
                    l.pushNumber(SelfRandom(l)->rng.next(30) / 1073741824.0);
                    return 1;
                })}});

    Record table{
        {"guid", LuaFunction::Make([](LuaState& l) {
             static const char* hex = "0123456789abcdef";
             std::string out;
             for (uint8_t b : platform::Platform::random().secureBytes(16)) {
                 // High nibble first, two digits per byte: 32 lowercase digits without separators.
                 out += hex[b >> 4];
                 out += hex[b & 15];
             }
             l.pushString(out);
             return 1;
         })},
        {"hash", LuaFunction::Make([](LuaState& l) {
             l.pushString(SHA1::hexDigest(std::string_view(TextArg(l, 1))).substr(0, 8));
             return 1;
         })},
        {"unicode_len", LuaFunction::Make([](LuaState& l) {
             l.pushNumber(static_cast<double>(Utf16::Length(TextArg(l, 1))));
             return 1;
         })},
        {"unicode_sub", LuaFunction::Make([](LuaState& l) {
             std::u16string units = Utf16::FromUtf8(TextArg(l, 1));
             const double length = static_cast<double>(units.size());
             // Turns a 1-based Lua position into a 0-based offset within [0, length]. The limits
             // are applied while the value is still a double, because casting a negative or
             // oversized double to size_t is undefined. The argument order of min and max also
             // sends NaN to 0.
             auto clamp = [&](int idx) {
                 double p = std::trunc(l.toNumber(idx)) - 1;
                 return static_cast<size_t>(std::max(0.0, std::min(p, length)));
             };
             // The end is exclusive and the order of the two positions does not matter: "hello"
             // with 2 and 4, or 4 and 2, gives offsets 1 to 3 and so "el".
             size_t start = clamp(2), end = clamp(3);
             if (start > end)
                 std::swap(start, end);
             l.pushString(Utf16::ToUtf8(std::u16string_view(units).substr(start, end - start)));
             return 1;
         })},
        {"TimeToDate", LuaFunction::Make([](LuaState& l) {
             double t = l.toNumber(1);
             double msReal = std::trunc(t * 1000);
             // Checked before the cast to int64_t, which would be undefined for NaN or huge
             // values. The limit is 100 million days on either side of 1970.
             if (!std::isfinite(msReal) || std::fabs(msReal) > 8.64e15)
                 l.error("time out of range");
             int64_t ms = static_cast<int64_t>(msReal);
             int64_t days = FloorDiv(ms, 86400000);
             int64_t inDay = ms - days * 86400000;
             int64_t year;
             int month, day;
             CivilFromDays(days, year, month, day);
             // The fields are in UTC. Months count from 0 and days from 1, so 0 seconds gives year
             // 1970, month 0, day 1.
             l.push(Value(Record{{"year", static_cast<double>(year)},
                                 {"month", month - 1},
                                 {"day", day},
                                 {"hours", static_cast<int>(inDay / 3600000)},
                                 {"minutes", static_cast<int>(inDay / 60000 % 60)},
                                 {"seconds", static_cast<int>(inDay / 1000 % 60)}}));
             return 1;
         })},
        {"CreateCondVar", LuaFunction::Make([](LuaState& l) {
             l.pushObject(std::make_shared<LuaCondVar>());
             return 1;
         })},
        {"CreateRNG", LuaFunction::Make([](LuaState& l) {
             auto random = std::make_shared<LuaRandom>();
             // With exactly two arguments both go to the generator as numbers; the nil and text
             // handling below applies only to the other argument counts.
             if (l.getTop() == 2) {
                 random->rng.initialize(ToInt32(l.toNumber(1)), ToInt32(l.toNumber(2)));
             } else {
                 int32_t seed;
                 if (l.isNil(1)) {
                     seed = static_cast<int32_t>(2147483647.0 *
                                                 platform::Platform::random().uniform());
                 } else if (l.isString(1)) {
                     std::string text = TextArg(l, 1);
                     // Text is reduced to its CRC32, so equal strings give equal seeds. The cast
                     // only reinterprets the upper half of the range as negative.
                     seed = static_cast<int32_t>(
                         CRC32::hash(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
                 } else {
                     seed = ToInt32(l.toNumber(1));
                 }
                 random->rng.initialize(0, seed);
             }
             random->rng.scrambleFrom(random->rng);
             l.pushObject(random);
             return 1;
         })},
        {"ForceGC", LuaFunction::Make([](LuaState& l) {
             l.gc();
             GC::Instance().forceCollection();
             return 0;
         })},
    };
    lua.pushTable(table);
    return 1;
}

// Every exit after the require puts the stack back to the recorded top, so callers need not clean
// up.
Value LuaUtils::GetConfig(LuaState& lua, const std::string& name) {
    int top = lua.getTop();
    int results = lua.require(name, 1);
    if (results != 1) {
        lua.setTop(top);
        throw Error("invalid number of results, bad config file '" + name + "'");
    }
    Value value;
    // The value is converted while it is still on the stack. A failed conversion must restore the
    // top as well before the error goes on.
    try {
        value = lua.toValue(-1);
    } catch (...) {
        lua.setTop(top);
        throw;
    }
    lua.setTop(top);
    return value;
}

}  // namespace kestrel
