// The scripts' product query on the Google Play provider in one process, for counting
// instructions under callgrind:
//   gemvale_iap_count PRODUCTS RUNS   RUNS calls of core.game.iap's QueryProducts from Lua
//                                     for PRODUCTS ids over the scripted "inapp" context: the
//                                     ids joined, the context's JSON answer delivered, read
//                                     into records, priced, and the callback's table of
//                                     handles built
// It prints what it did; measure.sh subtracts the same program doing no runs.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ane/TessaroANE.h"
#include "ane/utils/ExtensionBase.h"
#include "lua/LuaContext.h"
#include "match3/app/GemvaleContext.h"
#include "match3/service/HostSession.h"
#include "match3/service/inapp/InappService.h"
#include "match3/service/inapp/InappTessaroANE.h"
#include "match3/service/inapp/LuaIAP.h"
#include "platform/headless/ScriptedNativeExtension.h"
#include "promise/Promise.h"

namespace {

class NoFiles : public match3::IGemvaleContextOwner {
public:
    std::shared_ptr<kestrel::IVirtualFileSystem> createVFS() override { return nullptr; }
};

constexpr const char* Request = "products-1";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gemvale_iap_count PRODUCTS RUNS\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const int runs = std::atoi(argv[2]);
    using kestrel::platform::NativeValue;
    using kestrel::platform::ScriptedNativeExtension;
    using Answer = ScriptedNativeExtension::Answer;
    ScriptedNativeExtension::Script script;
    script.extensionId = kestrel::ExtensionBase::ExtensionID;
    auto& inapp = script.contexts["inapp"];
    inapp.answers["initialize"] = {Answer::Of(NativeValue())};
    inapp.answers["connect"] = {Answer::Of(NativeValue())};
    inapp.answers["queryProducts"] = {Answer::Of(NativeValue::Pending(Request))};
    ScriptedNativeExtension native(script);
    kestrel::platform::NativeExtension::install(&native);

    // The answer as the billing library's records read: prices in hundredths.
    std::string answer = std::string(Request) + "$1$1$" + R"({"status":"ok","products":[)";
    for (int i = 0; i < count; ++i)
        answer += (i ? "," : "") + std::string(R"({"product_id":"gems_pack_)") + std::to_string(i) +
                  R"(","currency":"USD","price":)" + std::to_string(99 + i % 900) +
                  R"(,"price_string":"$)" + std::to_string((99 + i % 900) / 100) + "." +
                  std::to_string(10 + i % 90) + "\"}";
    answer += "]}";

    match3::InappService service{match3::InappService::Settings{}};
    match3::HostSession::Instance().inapp = std::make_shared<match3::InappTessaroANE>(
        kestrel::TessaroANE::Instance().getInApp(), service);
    kestrel::Promise::ProcessAll();

    NoFiles owner;
    match3::GemvaleContext context(owner);
    kestrel::LuaContext lua("count");
    auto module = std::make_shared<match3::LuaIAP>(context, nullptr);
    module->load(lua);
    lua.setGlobal("iap");
    // The calling function is compiled once: compiling a chunk is no part of the query.
    lua.loadString(
        "ids, got = {}, 0 for i = 1, ... do ids[i] = 'gems_pack_' .. (i - 1) end "
        "function query() "
        "iap.QueryProducts(ids, function(ok, list) got = got + #list end) end");
    lua.pushNumber(count);
    lua.call(1, 0);
    for (int run = 0; run < runs; ++run) {
        lua.getGlobal("query");
        lua.call(0, 0);
        kestrel::Promise::ProcessAll();
        native.emit("inapp", "$async_result", answer);
        kestrel::Promise::ProcessAll();
    }
    lua.getGlobal("got");
    const int got = static_cast<int>(lua.toNumber(-1));
    std::printf("products %d runs %d got %d answer %zu bytes\n", count, runs, got, answer.size());
    match3::HostSession::Instance().inapp.reset();
    return got == count * runs ? 0 : 1;
}
