// The time module and the friends' profiles in one process, for counting instructions under
// callgrind:
//   gemvale_friends_time_count timestamp RUNS
//       RUNS calls of core.time.GetTimestamp() from a Lua loop
//   gemvale_friends_time_count profiles RUNS [build]
//       RUNS times: a "fetch_public" answer of 50 records, each with 1 KiB of public JSON
//       (zlib and Base64), made and (without "build") read into the scripts' profiles table
//       and pushed into a Lua context as the friends manager hands it over
// It prints what it did; measure.sh subtracts the same program doing no runs (or only the
// building of the answers).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/WorldTime.h"
#include "data/Base64.h"
#include "data/JsonText.h"
#include "data/Zlib.h"
#include "lua/LuaContext.h"
#include "lua/LuaPreload.h"
#include "lua/modules/LuaTimeModule.h"
#include "match3/service/friends/FriendsManager.h"
#include "support/MemoryRecords.h"

using namespace kestrel;

namespace {

constexpr int kProfiles = 50;

// A public data object whose compact JSON is about 1 KiB.
std::string PublicJson(int index) {
    Record data{{"nickname", "text:Player " + std::to_string(index)},
                {"avatar", "gemvale:" + std::to_string(index % 12)}};
    ValueArray levels;
    for (int i = 0; levels.size() < 90; ++i)
        levels.push_back(Value(i * 37 % 1000));
    data.set("levels", Value(std::move(levels)));
    data.set("motto", std::string(300, 'a' + index % 26));
    return JsonText::compact(Value(std::move(data)));
}

Value Answer(std::vector<std::string>& uids) {
    ValueArray records;
    uids.clear();
    for (int i = 0; i < kProfiles; ++i) {
        const std::string uid = "uid-" + std::to_string(i);
        uids.push_back(uid);
        records.push_back(
            Record{{"uid", uid},
                   {"data", Base64::encode(Zlib::compress(ByteArray::fromString(PublicJson(i))))}});
    }
    return Value(std::move(records));
}

int Timestamps(long runs) {
    testsupport::MemoryRecords records;
    UserPrefs prefs(records);
    WorldTime time(prefs);
    LuaContext lua("count");
    lua.openLibs();
    auto preload = std::make_shared<LuaPreload>();
    preload->registerModule("core.time", std::make_shared<LuaTimeModule>(time));
    lua.addProvider(preload);
    lua.loadString("local get = require('core.time').GetTimestamp local last = 0 for i = 1, " +
                   std::to_string(runs) + " do last = get() end return last");
    lua.call(0, 1);
    std::printf("timestamp runs %ld last %.0f\n", runs, lua.toNumber(-1));
    return 0;
}

int Profiles(long runs, bool buildOnly) {
    LuaContext lua("count");
    lua.openLibs();
    std::vector<std::string> uids;
    size_t entries = 0;
    for (long r = 0; r < runs; ++r) {
        const Value answer = Answer(uids);
        if (buildOnly)
            continue;
        const Record profiles = match3::FriendsManager::ReadProfiles(answer, uids);
        entries += profiles.size();
        lua.push(Value(profiles));
        lua.pop();
    }
    std::printf("profiles runs %ld of %d entries %zu%s\n", runs, kProfiles, entries,
                buildOnly ? " (built only)" : "");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc >= 3 ? argv[1] : "";
    const long runs = argc >= 3 ? std::strtol(argv[2], nullptr, 10) : -1;
    const bool build = argc == 4 && std::string(argv[3]) == "build";
    if (runs < 0 || (mode == "timestamp" && argc != 3) ||
        (mode == "profiles" && argc != 3 && !build) ||
        (mode != "timestamp" && mode != "profiles")) {
        std::fprintf(stderr,
                     "usage: gemvale_friends_time_count timestamp RUNS | profiles RUNS [build]\n");
        return 2;
    }
    return mode == "timestamp" ? Timestamps(runs) : Profiles(runs, build);
}
