// The save service's "fetch_public" answer (JSON text) turned into the profiles table the
// scripts get (FriendsManager::ReadProfiles) for two requested uids, and pushed into a fresh
// Lua context as the manager hands it over: a refused answer raises a kestrel::Error; a read
// one maps both requested uids, every entry is false or a record whose "uid" is its key, and
// the push adds exactly one value whose read-back pushes and reads back the same again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "error/Error.h"
#include "lua/LuaContext.h"
#include "match3/service/friends/FriendsManager.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

namespace {

const std::vector<std::string> kRequested = {"u1", "u2"};

std::string readBack(LuaContext& lua) {
    std::string text;
    fuzz::mustSucceed("reading back pushed profiles",
                      [&] { text = DeterministicJSON::Stringify(lua.toValue(-1)); });
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Value answer;
    if (!fuzz::readsCleanly([&] { answer = JsonParser::parse(fuzz::textOf(data, size)); }))
        return 0;
    Record profiles;
    try {
        profiles = match3::FriendsManager::ReadProfiles(answer, kRequested);
    } catch (const Error&) {
        if (answer.isArray())
            fuzz::fault("an answer that is a list was refused");
        return 0;
    }
    for (const std::string& uid : kRequested)
        if (!profiles.has(uid))
            fuzz::fault("a requested uid is missing from the profiles");
    for (const auto& [uid, entry] : profiles) {
        if (entry.isBool() && !entry.asBool())
            continue;
        const Value* own = entry.isRecord() ? entry.asRecord()->find("uid") : nullptr;
        if (!own || !own->isString() || own->asString() != uid)
            fuzz::fault("a profile is neither false nor a record under its own uid");
    }
    LuaContext lua("fuzz");
    const int top = lua.getTop();
    if (!fuzz::readsCleanly([&] { lua.push(Value(profiles)); })) {
        if (lua.getTop() != top)
            fuzz::fault("a refused push left values on the stack");
        return 0;
    }
    if (lua.getTop() != top + 1)
        fuzz::fault("a push did not add exactly one value");
    const std::string first = readBack(lua);
    Value read;
    fuzz::mustSucceed("reading back pushed profiles", [&] { read = lua.toValue(-1); });
    fuzz::mustSucceed("pushing profiles read back", [&] { lua.push(read); });
    fuzz::expectSame("profiles read back read back otherwise", first, readBack(lua));
    return 0;
}
