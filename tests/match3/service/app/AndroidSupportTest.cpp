// The Android support wrapper over the extension's context (the advertising id once the
// context is ready, the readers, the update calls) and sharing a picture.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeAndroidSupport.h"
#include "data/Value.h"
#include "match3/service/app/AndroidShare.h"
#include "match3/service/app/AndroidSupport.h"
#include "platform/headless/MemoryLocalFiles.h"
#include "promise/PromiseTestFixture.h"
#include "support/MemoryFileSystem.h"
#include "text/Locale.h"
#include "text/TextManager.h"
#include "vfs/Path.h"

namespace match3::testing {
namespace {

using kestrel::Value;

// The support object runs over a recording context, so a test plays the extension's side by
// calling the stored callbacks, and reads what the wrapper asked for from the context's lists.
// Promise results arrive through frame(), so the tests run a frame between an answer and the check
// of its outcome.
class AndroidSupportTest : public promise_testing::PromiseTest {
protected:
    AndroidSupportTest() : support(std::make_unique<AndroidSupport>(context)) {}

    // Lines from other senders at the same level are skipped, so a test can compare the whole list
    // exactly.
    std::vector<std::string> lines(const std::string& level) const {
        std::vector<std::string> out;
        for (const auto& l : log.at(level))
            if (l.sender == "android-support")
                out.push_back(l.text);
        return out;
    }

    // Declared before support because members are initialised in declaration order: the
    // constructor passes context to AndroidSupport, and with the two swapped it would pass a
    // shared_ptr that is not built yet.
    std::shared_ptr<FakeAndroidSupport> context = std::make_shared<FakeAndroidSupport>();
    std::unique_ptr<AndroidSupport> support;
};

TEST_F(AndroidSupportTest, QueryADIDBeforeTheContextIsReadyResolvesWhenTheIdArrives) {
    // The wrapper's constructor has already called initialize, which only stored the init
    // callback, so the context still counts as not ready here.
    ASSERT_EQ(context->initializations, 1);
    auto early = watch(support->queryADID());
    frame();
    EXPECT_FALSE(early->settled);
    // Nothing is asked before the context reports that it is initialised.
    EXPECT_TRUE(context->adidQueries.empty());

    // The second call stands for an extension that reports readiness twice. The early request must
    // still lead to a single query, which the size check below proves.
    context->onInit();
    context->onInit();
    ASSERT_EQ(context->adidQueries.size(), 1u);
    context->answerADID("38400000-8cf0-11bd-b23e-10b96e40000d");
    frame();
    ASSERT_TRUE(early->settled);
    EXPECT_TRUE(early->success);
    EXPECT_EQ(early->value, Value("38400000-8cf0-11bd-b23e-10b96e40000d"));

    // answerADID emptied the query list, so the list staying empty after this call shows that the
    // id came from what the wrapper kept and not from a second query.
    auto late = watch(support->queryADID());
    frame();
    EXPECT_EQ(late->value, Value("38400000-8cf0-11bd-b23e-10b96e40000d"));
    EXPECT_TRUE(context->adidQueries.empty());
}

TEST_F(AndroidSupportTest, TheContextsLinesAndKeepAwakeAreTraced) {
    // logger is the function the wrapper handed to initialize. Calling it plays a line coming from
    // the extension, which the wrapper puts into the trace behind its own prefix.
    context->logger("ready");
    support->setKeepAwake(true);
    support->setKeepAwake(false);
    EXPECT_EQ(lines("trace"), (std::vector<std::string>{"Android support ANE: ready",
                                                        "Keep awake: true", "Keep awake: false"}));
    EXPECT_EQ(context->keepAwake, (std::vector<bool>{true, false}));
}

TEST_F(AndroidSupportTest, OperationsReachTheContext) {
    EXPECT_EQ(support->getCountryCode(), "DE");
    EXPECT_EQ(support->getFilesPath(), "/files");
    support->openReview(AndroidSupport::ApplicationID);
    EXPECT_EQ(context->reviews, std::vector<std::string>{"com.zandol.gemvale"});
    support->openAdMobTestSuite();
    EXPECT_EQ(context->testSuites, 1);
    // The caller gives five values and the context receives six: the wrapper adds the file
    // provider's name, which the check on provider covers.
    support->share("Share with", "Subject", "Message", "/files/a.jpg", "image/jpeg");
    ASSERT_EQ(context->shares.size(), 1u);
    EXPECT_EQ(context->shares[0].provider, "com.zandol.gemvale.file_provider");
    EXPECT_EQ(context->shares[0].file, "/files/a.jpg");
    EXPECT_EQ(support->getUpdateStatus(), "unknown");
    // The status changes between two calls of getUpdateStatus, so a wrapper that remembered the
    // first answer would fail the second check.
    context->installStatus = "downloaded";
    EXPECT_EQ(support->getUpdateStatus(), "downloaded");
}

TEST_F(AndroidSupportTest, NativeReadsResolveWithTheirResultOrRejectNamingThePath) {
    // The four reads are started before any is answered. The context records them in call order,
    // so reads[0] to reads[3] belong to bytes, badBytes, picture and badPicture.
    auto bytes = watch(support->loadFile("/apk/assets/index"));
    auto badBytes = watch(support->loadFile("/apk/missing"));
    auto picture = watch(support->loadWebp("/apk/a.webp"));
    auto badPicture = watch(support->loadWebp("/apk/b.webp"));
    ASSERT_EQ(context->reads.size(), 4u);
    // Each read is answered through the callback of its own kind: a loadFile record has an empty
    // onBitmap and a loadWebp record an empty onBytes.
    context->reads[0].onBytes(kestrel::ByteArray::fromString("index"));
    context->reads[1].onFailure("no such entry");
    // A picture of 2 by 1 pixels with 4 bytes per pixel needs 2 * 1 * 4 = 8 bytes, the size
    // checked again after the promise resolves.
    context->reads[2].onBitmap(kestrel::Bitmap{2, 1, std::vector<uint8_t>(8, 255)});
    context->reads[3].onFailure("not a WebP image");
    frame();
    ASSERT_TRUE(bytes->success);
    EXPECT_EQ(bytes->value.asBytes()->toString(), "index");
    // The wrapper puts the path in front of the extension's reason, with "cannot read" for files
    // and "cannot decode" for pictures, so a rejection tells which load failed.
    EXPECT_EQ(messageOf(badBytes->value), "cannot read /apk/missing: no such entry");
    ASSERT_TRUE(picture->success);
    auto bitmap = picture->value.objectAs<kestrel::DecodedBitmap>();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->bitmap.width, 2);
    EXPECT_EQ(bitmap->bitmap.pixels.size(), 8u);
    EXPECT_EQ(messageOf(badPicture->value), "cannot decode /apk/b.webp: not a WebP image");
}

TEST_F(AndroidSupportTest, UpdateCallsSettleLikeTheExtensionsFutures) {
    auto check = watch(support->checkForUpdate());
    auto request = watch(support->requestUpdate("flexible"));
    auto reload = watch(support->updateReload());
    frame();
    // The order matters beyond this check: futures are stored in the same order as these calls, so
    // the indexes 0, 1 and 2 below stand for check, request and reload.
    EXPECT_EQ(
        context->updateCalls,
        (std::vector<std::string>{"checkUpdates", "requestUpdate flexible", "updateRestart"}));
    // The first argument of resolve chooses the outcome: true fulfils the promise with the value,
    // false rejects it with the value as the reason, as the cancelled request below shows.
    context->futures[0]->resolve(
        true, Value(kestrel::UpdateInfo::Parse(kestrel::Record{{"update_available", "available"},
                                                               {"flexible", true},
                                                               {"immediate", false},
                                                               {"versionCode", 412},
                                                               {"priority", 3}})));
    context->futures[1]->resolve(false, Value("update canceled"));
    context->futures[2]->resolve(true, Value(true));
    frame();
    ASSERT_TRUE(check->success);
    auto info = check->value.objectAs<kestrel::UpdateInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->availability, "available");
    EXPECT_TRUE(info->allowedFlexible);
    EXPECT_FALSE(info->allowedImmediate);
    EXPECT_EQ(info->versionCode, 412);
    EXPECT_EQ(info->priority, 3);
    EXPECT_FALSE(request->success);
    EXPECT_EQ(request->value, Value("update canceled"));
    EXPECT_TRUE(reload->success);
}

// The fixture builds its wrapper directly and does not register it, so Instance() here shows what
// a build off Android gives by itself.
TEST_F(AndroidSupportTest, TheSupportExistsOnlyOnAndroid) {
    EXPECT_FALSE(AndroidSupport::IsAvailable());
    EXPECT_EQ(AndroidSupport::Instance(), nullptr);
    EXPECT_EQ(AndroidShare::Instance(), nullptr);
}

// Sharing reaches its collaborators through global instances: the local file system, the text
// table and the support object. The constructor replaces them and the destructor puts them back,
// so a new global used by sharing needs a step in both.
class AndroidShareTest : public AndroidSupportTest {
protected:
    AndroidShareTest() {
        // install returns the file system that was active before, kept so that the destructor can
        // restore it.
        previous = kestrel::platform::LocalFiles::install(&disk);
        disk.addFolder("/files/share");
        texts.reset();
        texts.addLocalization("en-US", kestrel::Locale::Get("en-US"));
        // The header row names the columns, so "social_share.subject" gets "My gems" under en-US.
        // The three texts differ, which lets a test notice if hint, subject and message change
        // places.
        kestrel::ByteArray table = kestrel::ByteArray::fromString(
            "id,en-US\n"
            "social_share.chooser_hint,Share with\n"
            "social_share.subject,My gems\n"
            "social_share.message,Look at this board\n");
        texts.parseCSV(table);
        texts.select("en-US");
        // The wrapper is handed over to the global instance, so tests of this fixture must not use
        // support. What was shared is still visible through context, which both sides hold.
        AndroidSupport::SetInstanceForTesting(std::move(support));
    }
    // The body runs before the members are destroyed, so disk is still alive when the global
    // pointer moves away from it.
    ~AndroidShareTest() override {
        AndroidSupport::SetInstanceForTesting(nullptr);
        texts.reset();
        kestrel::platform::LocalFiles::install(previous);
    }
    // The map is keyed by the normalised path, so the id goes through the same Path conversion
    // before the entry is stored.
    void picture(const char* id) {
        vfs.files[kestrel::Path::FromString(id).asNormalizedString()] =
            kestrel::ByteArray::fromString("JPEG bytes");
    }
    // Runs frames until the promise settles (the write steps on timers), at most 50.
    void settle(const std::shared_ptr<promise_testing::Outcome>& outcome) {
        // The limit keeps a promise that never settles from hanging the run. The loop then just
        // ends, so the caller has to check settled or success itself.
        for (int i = 0; i < 50 && !outcome->settled; ++i)
            frame();
    }

    kestrel::platform::MemoryLocalFiles disk;
    kestrel::platform::ILocalFiles* previous = nullptr;
    kestrel::testsupport::MemoryFileSystem vfs;
    // A reference to the shared text manager and not a copy: what a test loads into it would reach
    // later tests without the reset in the destructor.
    kestrel::TextManager& texts = kestrel::TextManager::Instance();
};

TEST_F(AndroidShareTest, APictureIsWrittenOverTheLastOneAndShared) {
    // The old text has 24 characters and the new one 10. A write that did not cut the file would
    // leave "JPEG byteslonger picture", which the comparison below would catch.
    disk.addFile("/files/share/share_post.jpg", "an older, longer picture");
    picture("shots/board.jpg");
    auto shared = watch(AndroidShare::ShareImage(vfs, "shots/board.jpg"));
    settle(shared);
    ASSERT_TRUE(shared->success) << messageOf(shared->value);
    EXPECT_EQ(disk.text("/files/share/share_post.jpg"), "JPEG bytes");
    ASSERT_EQ(context->shares.size(), 1u);
    const FakeAndroidSupport::Share& s = context->shares[0];
    EXPECT_EQ(s.hint, "Share with");
    EXPECT_EQ(s.subject, "My gems");
    EXPECT_EQ(s.message, "Look at this board");
    EXPECT_EQ(s.provider, "com.zandol.gemvale.file_provider");
    EXPECT_EQ(s.file, "/files/share/share_post.jpg");
    EXPECT_EQ(s.mime, "image/jpeg");
}

TEST_F(AndroidShareTest, AnUnreadablePictureWritesNoFileAndOpensNoSheet) {
    disk.addFile("/files/share/share_post.jpg", "the last picture");
    // Neither id was added to vfs; the second one also climbs above the root with "..". Both have
    // to end in a rejection.
    for (const char* id : {"shots/missing.jpg", "../outside.jpg"}) {
        auto shared = watch(AndroidShare::ShareImage(vfs, id));
        settle(shared);
        // success is also expected to be false, which a promise still pending could satisfy, so
        // settled is asserted first.
        ASSERT_TRUE(shared->settled) << id;
        EXPECT_FALSE(shared->success) << id;
    }
    // The unchanged text alone could not rule out a write of the same bytes or to another path, so
    // the recorded write calls are checked too.
    EXPECT_TRUE(disk.writeCalls().empty());
    EXPECT_EQ(disk.text("/files/share/share_post.jpg"), "the last picture");
    EXPECT_TRUE(context->shares.empty());
}

// A new device has no "share" folder yet: it is made. A file in its place fails the share.
TEST_F(AndroidShareTest, TheShareFolderIsMadeOnANewDeviceAndAFileInItsWayFails) {
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked);
        kestrel::platform::MemoryLocalFiles bare;
        bare.addFolder("/files");
        if (blocked)
            bare.addFile("/files/share", "not a folder");
        kestrel::platform::LocalFiles::install(&bare);
        // The context lives through both passes, so the share recorded by the first one would
        // otherwise be counted in the second.
        context->shares.clear();
        picture("shots/board.jpg");
        auto shared = watch(AndroidShare::ShareImage(vfs, "shots/board.jpg"));
        settle(shared);
        // The fixture's disk goes back in before any assertion. ASSERT_TRUE returns from the test
        // on failure, and bare would then be destroyed while still installed.
        kestrel::platform::LocalFiles::install(&disk);
        ASSERT_TRUE(shared->settled);
        // With blocked false the share succeeds and one sheet opens; with blocked true it fails
        // and the count stays at 0.
        EXPECT_EQ(shared->success, !blocked) << messageOf(shared->value);
        EXPECT_EQ(context->shares.size(), blocked ? 0u : 1u);
        if (!blocked) {
            EXPECT_EQ(bare.text("/files/share/share_post.jpg"), "JPEG bytes");
        }
    }
}

TEST_F(AndroidShareTest, SharingIsRefusedOffAndroid) {
    // Takes away the instance the fixture's constructor set, which is the state off Android. The
    // picture is still readable, so the refusal cannot come from a failed read.
    AndroidSupport::SetInstanceForTesting(nullptr);
    picture("shots/board.jpg");
    auto shared = watch(AndroidShare::ShareImage(vfs, "shots/board.jpg"));
    frame();
    EXPECT_FALSE(shared->success);
    EXPECT_EQ(messageOf(shared->value), "sharing exists on the Android application only");
    EXPECT_FALSE(disk.has("/files/share/share_post.jpg"));
}

}  // namespace
}  // namespace match3::testing
