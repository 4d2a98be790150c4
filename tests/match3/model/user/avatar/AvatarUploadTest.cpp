// An avatar upload of one account against the fake user-content service: the pixels the
// server receives, the reference it answers, and the token refused on every attempt.
#include <gtest/gtest.h>

#include "../../../service/user/FakeUserModel.h"
#include "data/JsonText.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/RecordingAvatarListener.h"
#include "match3/model/user/avatar/UsercontentAvatarProvider.h"
#include "match3/model/user/avatar/UsercontentService.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/user/UserState.h"
#include "net/HttpTestSupport.h"
#include "support/FakeAuthServer.h"
#include "support/FakeUsercontentServer.h"

namespace match3 {
namespace {

using kestrel::Record;
using testing_support::FakeAuthServer;
using testing_support::FakeUsercontentServer;

constexpr const char* kAvatarUid = "fedcba9876543210fedcba9876543210fedcba98";
constexpr const char* kAvatarKey = "fixture-avatar-key";

// Signs one account in against a local fake auth server and points the upload service at a fake
// user-content server that shares its game state. Requests are answered while runUntil drives the
// client.
class AvatarUploadTest : public http_testing::HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself. TearDown checks again, because the servers were then never made.
        if (IsSkipped())
            return;
        // The auth server comes first: the model needs its address, the account must be known to
        // it before a token is issued, and the content server is built on it.
        auth_ = std::make_unique<FakeAuthServer>();
        model_.auth.configure(AuthService::Settings::Fixed(auth_->url(), {}));
        auth_->addAccount(kAvatarUid, kAvatarKey);
        server_ = std::make_unique<FakeUsercontentServer>(auth_->game, *auth_);
        service_.configure({server_->url()});
        user_ =
            UserState::FromSharedObject(model_, Record{{"uid", kAvatarUid},
                                                       {"pkey", kAvatarKey},
                                                       {"token", auth_->issueToken(kAvatarUid)}});
        ASSERT_TRUE(user_);
        // A plain pointer into user_, so TearDown clears it before the user is released.
        model_.current = user_.get();
    }
    void TearDown() override {
        if (IsSkipped())
            return;
        // Waits for requests still running, so that none of them answers to a user or a server
        // already destroyed.
        runUntil([&] { return client.active() == 0; });
        model_.current = nullptr;
        if (user_)
            user_->dispose();
        // Runs one more frame between disposing the user and freeing it. The content server goes
        // next, ahead of the auth server it refers to.
        frame(0);
        user_.reset();
        server_.reset();
    }

    // Two pixels are enough to show the channel order and the treatment of alpha: the red one
    // would turn blue if the channels were not swapped, and the half transparent one changes its
    // value when premultiplication is undone.
    static kestrel::Bitmap TwoByOne() {
        kestrel::Bitmap bitmap;
        bitmap.width = 2;
        bitmap.height = 1;
        // Opaque red, then green at half alpha (premultiplied BGRA).
        bitmap.pixels = {0, 0, 255, 255, 0, 64, 0, 128};
        return bitmap;
    }

    testing::FakeUserModel model_;
    std::unique_ptr<FakeAuthServer> auth_;
    std::unique_ptr<FakeUsercontentServer> server_;
    UsercontentService service_;
    std::shared_ptr<UserState> user_;
};

TEST_F(AvatarUploadTest, TheServerGetsStraightRgbaAndAnswersTheReference) {
    if (IsSkipped())
        return;
    const auto first = watch(service_.uploadAvatar(user_->auth(), TwoByOne()));
    ASSERT_TRUE(runUntil([&] { return first->settled; }));
    ASSERT_TRUE(first->success) << kestrel::JsonText::compact(first->value);
    EXPECT_EQ(first->value, kestrel::Value("avatars/u1.png"));
    const auto uploads = server_->uploads();
    // ASSERT, because the lines below index the first upload.
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].uid, kAvatarUid);
    EXPECT_EQ(uploads[0].width, 2);
    EXPECT_EQ(uploads[0].height, 1);
    // From tests/tools/avatar_golden.py.
    EXPECT_EQ(uploads[0].rgba, (std::vector<uint8_t>{255, 0, 0, 255, 0, 128, 0, 128}));
    EXPECT_EQ(auth_->game.batches().back().api, "Usercontent:0.0.1");

    // The same picture sent again is a new upload with its own reference, not a repeat of the
    // first answer.
    const auto second = watch(service_.uploadAvatar(user_->auth(), TwoByOne()));
    ASSERT_TRUE(runUntil([&] { return second->settled; }));
    EXPECT_EQ(second->value, kestrel::Value("avatars/u2.png"));
}

TEST_F(AvatarUploadTest, AnUploadedPictureLoadsBackUnderItsReference) {
    if (IsSkipped())
        return;
    const auto uploaded = watch(service_.uploadAvatar(user_->auth(), TwoByOne()));
    ASSERT_TRUE(runUntil([&] { return uploaded->settled; }));
    ASSERT_TRUE(uploaded->success);
    UsercontentAvatarProvider provider{{server_->avatarUrl()}};
    auto listener = std::make_shared<RecordingAvatarListener>();
    provider.request(listener, AvatarSize::Normal, "user", uploaded->value.asString());
    // Success makes two events, the image and then the completion, so waiting for both makes the
    // comparison below complete.
    ASSERT_TRUE(runUntil([&] { return listener->events.size() == 2; }));
    EXPECT_EQ(listener->events, (AvatarEvents{"image 2x1", "completed"}));
    // The round trip is exact for these values: straight green 128 at alpha 128 is 128 * 128 / 255
    // = 64.25, which gives the original 64.
    EXPECT_EQ(listener->image->bitmap.pixels, TwoByOne().pixels);
}

TEST_F(AvatarUploadTest, ATokenRefusedThreeTimesRejectsWithInvalidToken) {
    if (IsSkipped())
        return;
    // Refuses exactly as many calls as the client is expected to make, so the third refusal is the
    // one that reaches the caller.
    server_->refuseToken("upload_avatar", 3);
    const auto done = watch(service_.uploadAvatar(user_->auth(), TwoByOne()));
    ASSERT_TRUE(runUntil([&] { return done->settled; }, 100, 60000));
    EXPECT_FALSE(done->success);
    EXPECT_EQ(kestrel::JsonText::compact(done->value), "{\"code\":\"invalid_token\"}");
    // The refusals before the last lead to another attempt; after the third there is no fourth
    // call.
    EXPECT_EQ(server_->count("upload_avatar"), 3u);
    // Every attempt sent the same encoded pixels.
    const auto calls = server_->calls();
    for (const auto& call : calls)
        EXPECT_EQ(call.args.find("data")->asString(), "eJz7z8Dwn6GBoQEADvsC/w==");
    EXPECT_TRUE(server_->uploads().empty());
}

TEST_F(AvatarUploadTest, AnUnaddressedServiceAndAnEmptyPictureAreRefusedByName) {
    if (IsSkipped())
        return;
    const struct {
        UsercontentService* service;
        kestrel::Bitmap bitmap;
        const char* message;
    } cases[] = {
        {nullptr, TwoByOne(),
         "the user-content service has no server address (call \"upload_avatar\")"},
        {&service_, kestrel::Bitmap{}, "an avatar upload needs a picture with pixels"},
    };
    // Never configured, and used for the case whose service is null. The second case has an
    // address, so its refusal can come only from the empty bitmap.
    UsercontentService unaddressed;
    for (const auto& c : cases) {
        UsercontentService& service = c.service ? *c.service : unaddressed;
        const auto done = watch(service.uploadAvatar(user_->auth(), c.bitmap));
        ASSERT_TRUE(runUntil([&] { return done->settled; }));
        EXPECT_FALSE(done->success);
        // The refusal arrives through the promise as a kestrel::Error value, so callers handle it
        // in the same place as a failed request.
        const auto* error = done->value.errorAs<kestrel::Error>();
        ASSERT_TRUE(error) << c.message;
        EXPECT_EQ(std::string(error->what()), c.message);
    }
    // Both refusals happen before a request is sent: the server has seen no call.
    EXPECT_EQ(server_->count("upload_avatar"), 0u);
}

}  // namespace
}  // namespace match3
