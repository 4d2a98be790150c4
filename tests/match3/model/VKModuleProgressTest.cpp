// The VK module's progress submissions against the game server's social service: the level
// and score a script passes reach the server as the connection's own records of their whole
// numbers.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../service/vk/SocialRig.h"
#include "ModelModulePreload.h"
#include "data/Base64.h"
#include "data/Zlib.h"
#include "match3/model/network/LuaVK.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/vk/VKAppInfo.h"
#include "match3/service/vk/VKConnectionJS.h"
#include "match3/service/vk/VKManager.h"
#include "match3/service/vk/VKSocialService.h"
#include "utils/ByteArray.h"

namespace match3::testing {
namespace {

using kestrel::Record;
using kestrel::Value;

class VKModuleProgressTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        if (IsSkipped())
            return;
        VKAppInfo::Initialize(Record{{"app-id", kVKApp}, {"test-mode", false}});
        socialService.configure(VKSocialService::Settings{social->url(), kHashKey});
        pageAnswers("vk_query_profile",
                    {std::string("{\"app_id\":\"") + kVKApp + "\",\"user_id\":\"" + kVKUser +
                     "\",\"auth_key\":\"" + kVKAuthKey + "\",\"name\":\"Ilya\"}"});
        connection = std::make_shared<VKConnectionJS>(api, purchases, socialService);
        HostSession::Instance().target = &HostTarget::Web;
        HostSession::Instance().embedder = &HostEmbed::VK;
        HostSession::Instance().connections.vk = connection;
        VKManager::InitializeInstance(connection);
        lua->openLibs();
        // The VK profile's type builds on the model's base type.
        modeltest::PreloadModelModule(*lua);
        lua->require(LuaGameModelModule::Name, 0);
        LuaVK(nullptr).load(*lua);
        lua->setGlobal("vk");
        drain();
    }
    void TearDown() override {
        HostSession::Instance() = HostSession{};
        VKManager::ResetForTesting();
        connection.reset();
        VKAppInfo::ResetForTesting();
        SocialTest::TearDown();
    }
    // The record the server received in its call `index`: save_data is the compressed JSON
    // text in Base64.
    std::string payload(size_t index) {
        const auto calls = social->calls();
        if (index >= calls.size())
            return "none";
        return kestrel::Zlib::uncompress(
                   kestrel::Base64::decode(calls[index].args.find("save_data")->asString()))
            .toString();
    }
    void submit(const std::function<void()> send, size_t calls) {
        send();
        // Until the answer is back, so that no transfer outlives the test.
        runUntil([&] { return linesOf("vksocial").size() == calls; });
    }
    void script(const std::string& source) {
        lua->loadString(source);
        lua->call(0, 0);
    }

    VKSocialService socialService{VKSocialService::Settings{}};
    std::shared_ptr<VKConnectionJS> connection;
};

TEST_F(VKModuleProgressTest, ALevelOrScoreWithAFractionIsSentAsItsWholeNumber) {
    for (int i = 0; i < 2; ++i)
        social->answer("save", Record{{"ok", true}});
    submit([&] { script("vk.SubmitLevel(12.7)"); }, 1);
    submit([&] { script("vk.SubmitScore(4294967296 + 40.5)"); }, 2);
    EXPECT_EQ(payload(0), "{\"level\":12}");
    EXPECT_EQ(payload(1), "{\"score\":40}");
}

}  // namespace
}  // namespace match3::testing
