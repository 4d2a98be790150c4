// The daily challenge service's answers, JSON text after the first byte, which picks the
// reader. An even first byte: a "get_replay" answer made a replay (Daily::ReplayFromAnswer):
// a refusal is clean, and a replay read serializes to bytes that parse and serialize to the
// same bytes again. An odd one: a leaderboard answer handed to the scripts as the promise
// resumer does (LuaState::push) into a fresh context: the push completes or refuses cleanly
// with one value more on the stack, and the value read back from Lua pushes and reads back
// to the same value again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "lua/LuaContext.h"
#include "match3/replay/GameReplay.h"
#include "match3/service/daily/Daily.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

namespace {

void replayAnswer(const Value& answer) {
    std::shared_ptr<match3::GameReplay> replay;
    if (!fuzz::readsCleanly([&] { replay = match3::Daily::ReplayFromAnswer(answer); }) || !replay)
        return;
    ByteArray first;
    fuzz::mustSucceed("serializing a replay that was read", [&] { replay->serialize(first); });
    ByteArray copy = first;
    std::unique_ptr<match3::GameReplay> again;
    fuzz::mustSucceed("parsing a serialized replay",
                      [&] { again = match3::GameReplay::Parse(copy); });
    ByteArray second;
    fuzz::mustSucceed("serializing a replay read back", [&] { again->serialize(second); });
    fuzz::expectSame("a replay read from an answer is not a fixed point", first, second);
}

// The value at the top of the stack as the scripts' table reads back, in key order.
std::string readBack(LuaContext& lua) {
    std::string text;
    fuzz::mustSucceed("reading back a pushed answer",
                      [&] { text = DeterministicJSON::Stringify(lua.toValue(-1)); });
    return text;
}

void leaderboardAnswer(const Value& answer) {
    LuaContext lua("fuzz");
    const int top = lua.getTop();
    if (!fuzz::readsCleanly([&] { lua.push(answer); })) {
        if (lua.getTop() != top)
            fuzz::fault("a refused push left values on the stack");
        return;
    }
    if (lua.getTop() != top + 1)
        fuzz::fault("a push did not add exactly one value");
    const std::string first = readBack(lua);
    Value read;
    fuzz::mustSucceed("reading back a pushed answer", [&] { read = lua.toValue(-1); });
    fuzz::mustSucceed("pushing an answer read back", [&] { lua.push(read); });
    fuzz::expectSame("an answer read back reads back otherwise", first, readBack(lua));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    Value answer;
    if (!fuzz::readsCleanly([&] { answer = JsonParser::parse(fuzz::textOf(data + 1, size - 1)); }))
        return 0;
    if (data[0] % 2 == 0)
        replayAnswer(answer);
    else
        leaderboardAnswer(answer);
    return 0;
}
