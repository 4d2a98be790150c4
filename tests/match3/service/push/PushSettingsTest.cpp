/*
 * Checks the three portal push-settings services against a fake game server. A service is given an
 * address, configure_push sends one batch with the portal's material and two flags, and the
 * promise settles with the server's answer. The services share one base type and differ in API
 * name and in the key the material travels under.
 */
#include "match3/service/push/PushSettings.h"

#include <gtest/gtest.h>

#include <memory>

#include "net/HttpTestSupport.h"
#include "support/FakeGameServer.h"

namespace match3 {
namespace {

using kestrel::Record;
using kestrel::Value;
using testing_support::FakeGameServer;

class PushSettingsTest : public http_testing::HttpTest {
protected:
    // The fake server starts only where there is an HTTP transport (not in the web build).
    void SetUp() override {
        HttpTest::SetUp();
        if (IsSkipped())
            return;
        server_ = std::make_unique<FakeGameServer>();
    }
    // The services are shared by the whole process, so addresses set by one test are cleared here;
    // the test of a service without an address depends on it.
    void TearDown() override {
        for (PushSettingsService* s :
             {&VKPush::Instance(), &OKPush::Instance(), &MYPush::Instance()})
            s->configure("");
    }
    FakeGameServer& game() { return *server_; }

private:
    std::unique_ptr<FakeGameServer> server_;
};

TEST_F(PushSettingsTest, EachPortalSendsItsMaterialAndBothFlagsInABatchOfItsOwn) {
    if (IsSkipped())
        return;
    // OKPush alone is refused, so the same loop covers both a rejected and an accepted answer.
    game().service("/api/push", [](const FakeGameServer::Batch& batch) {
        if (batch.api == "OKPush:0.0.1")
            return FakeGameServer::Answer(
                batch, {FakeGameServer::Refusal(Value("1"), Record{{"code", "not_allowed"}})});
        return FakeGameServer::Answer(batch, {FakeGameServer::Result(Value("1"), true)});
    });
    struct Case {
        PushSettingsService& service;
        const char* api;
        const char* key;
        bool others;
        bool completed;
    };
    // The flags differ from case to case, so swapped or fixed values would be noticed.
    const Case cases[] = {
        {VKPush::Instance(), "VKPush:0.0.1", "vk_auth_token", true, false},
        {OKPush::Instance(), "OKPush:0.0.1", "ok_auth_token", false, true},
        {MYPush::Instance(), "MYPush:0.0.1", "my_auth_token", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.api);
        c.service.configure(game().url("/api/push"));
        auto o = watch(
            c.service.configure_push("material-of-" + std::string(c.key), c.others, c.completed));
        runUntil([&] { return o->settled; });
        // The promise has settled, so the last batch on the server is this case's.
        const auto batch = game().batches().back();
        EXPECT_EQ(batch.api, c.api);
        ASSERT_EQ(batch.requests.size(), 1u);
        EXPECT_EQ(batch.requests[0].find("method")->asString(), "configure_push");
        const auto& args = *batch.requests[0].find("args")->asRecord();
        EXPECT_EQ(args.find(c.key)->asString(), "material-of-" + std::string(c.key));
        EXPECT_EQ(args.find("others")->asBool(), c.others);
        EXPECT_EQ(args.find("game_completed")->asBool(), c.completed);
        EXPECT_EQ(o->success, std::string(c.api) != "OKPush:0.0.1");
    }
    // Three calls make three batches: nothing is merged, and the refused call is not sent again.
    EXPECT_EQ(game().batches().size(), 3u);
}

TEST_F(PushSettingsTest, AServiceWithoutAnAddressRefusesNamingIt) {
    auto o = watch(VKPush::Instance().configure_push("m", true, true));
    // The refusal involves no server, so one frame settles it.
    frame(0);
    ASSERT_TRUE(o->settled);
    EXPECT_FALSE(o->success);
    EXPECT_EQ(messageOf(o->value),
              "the push settings service VKPush:0.0.1 has no server address (call "
              "\"configure_push\")");
}

}  // namespace
}  // namespace match3
