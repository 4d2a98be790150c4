// The scripts' coupon lookup in one process, for counting instructions under callgrind:
//   gemvale_coupon_count N   N calls of core.game.utils' GetCouponAction from Lua with a code
//                            that matches none of the five digests (every digest compared)
// Prints what it did; measure.sh subtracts the same program doing none.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "lua/LuaContext.h"
#include "match3/app/GemvaleContext.h"
#include "match3/app/modules/LuaGameUtils.h"

namespace {

class NoFiles : public match3::IGemvaleContextOwner {
public:
    std::shared_ptr<kestrel::IVirtualFileSystem> createVFS() override { return nullptr; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s COUNT\n", argv[0]);
        return 2;
    }
    const int count = std::atoi(argv[1]);
    match3::LuaGameUtils::Settings settings;
    settings.couponSalt = "00112233445566778899aabbccddeeff";
    int n = 0;
    for (const char* action : match3::LuaGameUtils::CouponActions)
        settings.couponDigests[action] = std::string(63, '0') + std::to_string(n++);
    match3::LuaGameUtils::Configure(settings);

    NoFiles owner;
    match3::GemvaleContext context(owner);
    kestrel::LuaContext lua("count");
    match3::LuaGameUtils module(context);
    module.load(lua);
    lua.setGlobal("utils");
    lua.loadString(
        "local n, found = ... for i = 1, n do if utils.GetCouponAction('CODE-' .. i) "
        "then found = found + 1 end end return found");
    lua.pushNumber(count);
    lua.pushNumber(0);
    lua.call(2, 1);
    std::printf("coupons %d found %d\n", count, static_cast<int>(lua.toNumber(-1)));
    return 0;
}
