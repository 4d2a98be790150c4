/*
 * Checks how avatar providers answer a request: with a picture followed by its completion, or with
 * the events held in NotAvailable. A recording listener keeps the events as texts, so their order
 * and number are compared together. Built-in pictures come from a file system in memory, while the
 * network providers get only references they must refuse, so the tests need no server.
 */
#include <gtest/gtest.h>

#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/BuiltinAvatarProvider.h"
#include "match3/model/user/avatar/FacebookAvatarProvider.h"
#include "match3/model/user/avatar/LinkAvatarProvider.h"
#include "match3/model/user/avatar/RecordingAvatarListener.h"
#include "match3/model/user/avatar/UsercontentAvatarProvider.h"
#include "support/LogCapture.h"
#include "support/MemoryFileSystem.h"
#include "support/PngWriter.h"

namespace match3 {
namespace {

// Four bytes a pixel, all of them 200, so a 2x3 picture takes 24 bytes. The content does not
// matter: the tests tell pictures apart by their dimensions.
kestrel::ByteArray Picture(uint32_t width, uint32_t height) {
    return kestrel::ByteArray(
        testing_support::WritePng(width, height, std::vector<uint8_t>(width * height * 4, 200)));
}

class BuiltinAvatarProviderTest : public ::testing::Test {
protected:
    kestrel::testsupport::MemoryFileSystem files;
    BuiltinAvatarProvider provider{[this] { return &files; }};
    std::shared_ptr<RecordingAvatarListener> listener = std::make_shared<RecordingAvatarListener>();
};

// The same name lies in both folders with different dimensions, so the event tells which folder
// was read.
TEST_F(BuiltinAvatarProviderTest, EachSizeReadsItsOwnFolder) {
    files.files["/userpic/small/p3.jpg"] = Picture(2, 3);
    files.files["/userpic/normal/p3.jpg"] = Picture(5, 4);
    provider.request(listener, AvatarSize::Small, "gemvale", "p3");
    auto normal = std::make_shared<RecordingAvatarListener>();
    provider.request(normal, AvatarSize::Normal, "gemvale", "p3");
    EXPECT_EQ(listener->events, (AvatarEvents{"image 2x3", "completed"}));
    EXPECT_EQ(normal->events, (AvatarEvents{"image 5x4", "completed"}));
}

TEST_F(BuiltinAvatarProviderTest, MissingUndecodableAndOtherNamesAreNotAvailable) {
    files.files["/userpic/normal/broken.jpg"] = kestrel::ByteArray::fromString("not a picture");
    // Names that would leave the folder or name another file are not looked for.
    files.files["/userpic/secret.jpg"] = Picture(1, 1);
    files.files["/userpic/normal/p1.jpg.jpg"] = Picture(1, 1);
    // The name ../secret would lead to /userpic/secret.jpg and p1.jpg to p1.jpg.jpg, and both
    // files exist, so these two can fail only because the name is refused. The file for broken is
    // there but does not decode, and p99 is simply absent.
    for (const char* name : {"p99", "broken", "../secret", "..", "p1.jpg", "", "a/b"}) {
        auto heard = std::make_shared<RecordingAvatarListener>();
        provider.request(heard, AvatarSize::Normal, "gemvale", name);
        EXPECT_EQ(heard->events, NotAvailable) << "'" << name << "'";
    }
}

TEST_F(BuiltinAvatarProviderTest, ACancelBeforeTheStoreAnswersEndsAtOnceAndDecodesNothing) {
    files.files["/userpic/normal/p2.jpg"] = Picture(3, 3);
    // Holds the read back until deliver is called, which leaves room for a cancel in between.
    files.deferred = true;
    AvatarProviderRequestPtr request =
        provider.request(listener, AvatarSize::Normal, "gemvale", "p2");
    EXPECT_TRUE(listener->events.empty());
    // Cancelling tells the listener at once, without waiting for the read.
    request->cancel();
    EXPECT_EQ(listener->events, NotAvailable);
    request.reset();  // the loader lives on until the read ends
    files.deliver();
    // The late read adds no second outcome, and the listener gets no picture.
    EXPECT_EQ(listener->events, NotAvailable);
    EXPECT_FALSE(listener->image);
}

TEST_F(BuiltinAvatarProviderTest, WithoutAFileSystemNothingIsAvailable) {
    // The function may return null; the request then ends like one for a missing picture.
    BuiltinAvatarProvider none{[] { return nullptr; }};
    none.request(listener, AvatarSize::Normal, "gemvale", "p1");
    EXPECT_EQ(listener->events, NotAvailable);
}

TEST(NetworkAvatarProvidersTest, BadReferencesAreRefusedWithinTheCallWithTheirWarnings) {
    UsercontentAvatarProvider usercontent;
    LinkAvatarProvider link;
    FacebookAvatarProvider facebook;
    // The usercontent warning quotes the reference, while the link and facebook ones leave out the
    // address and the id. One link provider serves vk, ok and my and names the scheme it was asked
    // for; fb is logged as facebook, under a sender of its own.
    const struct {
        IAvatarProvider* provider;
        const char* scheme;
        const char* reference;
        const char* sender;
        const char* warning;
    } cases[] = {
        {&usercontent, "user", "avatars//u1.png", "ava",
         "Unable to load avatar from user: bad reference avatars//u1.png"},
        {&usercontent, "user", "../u1", "ava",
         "Unable to load avatar from user: bad reference ../u1"},
        {&usercontent, "user", "", "ava", "Unable to load avatar from user: bad reference "},
        {&link, "vk", "42:file:///etc/passwd", "ava",
         "Unable to load avatar from vk: address not allowed"},
        {&link, "ok", "7:https://127.0.0.1/p.png", "ava",
         "Unable to load avatar from ok: address not allowed"},
        {&link, "my", "http://pics.example/p.png", "ava",
         "Unable to load avatar from my: address not allowed"},
        {&facebook, "fb", "1/../../me/friends", "fbava",
         "Unable to load avatar from facebook: bad user id"},
        {&facebook, "fb", "", "fbava", "Unable to load avatar from facebook: bad user id"},
    };
    // A fresh log for each case keeps the count to that case's warnings. No frame runs between the
    // request and the checks, so an answer that came later would fail here.
    for (const auto& c : cases) {
        testing_support::LogCapture log;
        auto listener = std::make_shared<RecordingAvatarListener>();
        c.provider->request(listener, AvatarSize::Normal, c.scheme, c.reference);
        EXPECT_EQ(listener->events, NotAvailable) << c.reference;
        const auto warnings = log.at("warning");
        // Stops the test on a wrong count, since the checks after it read the first entry.
        ASSERT_EQ(warnings.size(), 1u) << c.reference;
        EXPECT_EQ(warnings[0].sender, c.sender);
        EXPECT_EQ(warnings[0].text, c.warning);
    }
}

TEST(NetworkAvatarProvidersTest, TheLinkAddressIsAllAfterTheFirstColon) {
    // Only the leading 42 and its colon are cut off; the colons after the scheme, before the port
    // and in the path stay. A text without a colon comes back whole.
    EXPECT_EQ(LinkAvatarProvider::AddressOf("42:https://pics.example:8443/a:b.jpg"),
              "https://pics.example:8443/a:b.jpg");
    EXPECT_EQ(LinkAvatarProvider::AddressOf("https"), "https");
    EXPECT_EQ(LinkAvatarProvider::AddressOf(""), "");
}

}  // namespace
}  // namespace match3
