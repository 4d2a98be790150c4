// The conversion of the scripts' player table in one process, for counting instructions under
// callgrind:
//   gemvale_player_data_count N   a player table of 1,000 entries in all built in Lua (200
//                                 levels, each a record of two numbers and a list of one),
//                                 then N conversions of it by LuaGameModelModule::ExtractData
// Prints what it did; measure.sh subtracts the same program doing none.
#include <cstdio>
#include <cstdlib>

#include "data/Value.h"
#include "lua/LuaContext.h"
#include "match3/model/LuaGameModelModule.h"

namespace {

// The key-value pairs of the object at every depth.
size_t Entries(const kestrel::Value& value) {
    if (!value.isRecord())
        return 0;
    size_t count = 0;
    for (const auto& [key, member] : *value.asRecord())
        count += 1 + Entries(member);
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s COUNT\n", argv[0]);
        return 2;
    }
    const int count = std::atoi(argv[1]);
    kestrel::LuaContext lua("count");
    lua.loadString(
        "local levels = {} for i = 1, 200 do levels[i] = {stars = i % 4, best = i * 10, "
        "tries = {i}} end return levels");
    lua.call(0, 1);
    size_t entries = 0;
    for (int i = 0; i < count; ++i)
        entries = Entries(match3::LuaGameModelModule::ExtractData(lua, -1));
    std::printf("conversions %d entries %zu\n", count, entries);
    return 0;
}
