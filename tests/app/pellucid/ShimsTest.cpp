/*
 * Exercises small helpers: crash listeners, an external image loader, font embedding and a
 * registry of class bases. The crash reporter calls its listeners directly, while the image loader
 * holds its failure back until the host ticks. Embedding a font throws, and the registry answers
 * by class name.
 */
#include "app/pellucid/Shims.h"

#include <gtest/gtest.h>

#include "error/Error.h"
#include "platform/headless/HeadlessHost.h"

namespace kestrel::pellucid {
namespace {

TEST(ShimsTest, CrashListenersAreCountedAndHeldWeakly) {
    CrashDebug crash;
    int calls = 0;
    auto listener = std::make_shared<CrashDebug::Listener>([&](const std::string& e) {
        EXPECT_EQ(e, "boom");
        ++calls;
    });
    // The same listener is added twice, so it takes two removes to silence it.
    crash.addListener(listener);
    crash.addListener(listener);
    crash.removeListener(listener);
    crash.onCrash("boom");
    EXPECT_EQ(calls, 1);
    crash.removeListener(listener);
    crash.onCrash("boom");
    EXPECT_EQ(calls, 1);
    crash.addListener(listener);
    // Dropping the last shared pointer is enough to take the listener off, without a remove.
    listener.reset();
    EXPECT_EQ(crash.listenerCount(), 0u);
}

TEST(ShimsTest, ExternalImageFailsOnlyAfterLoadReturnedAndNotAfterDispose) {
    platform::HeadlessHost host;
    std::vector<std::string> errors;
    bool succeeded = false;
    auto image = ExternalImage::Load(
        "a.png", [&] { succeeded = true; }, [&](const std::string& e) { errors.push_back(e); });
    EXPECT_TRUE(errors.empty());
    host.tick(0);
    EXPECT_EQ(errors, (std::vector<std::string>{ExternalImage::Unsupported}));
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(image->width(), 0);

    auto disposed =
        ExternalImage::Load("b.png", nullptr, [&](const std::string& e) { errors.push_back(e); });
    // Disposing before the tick cancels the pending failure, so errors keeps just the entry from
    // a.png.
    disposed->dispose();
    host.tick(0);
    EXPECT_EQ(errors.size(), 1u);
}

TEST(ShimsTest, FontsAndClassBases) {
    EXPECT_THROW(Fonts::Embed("f", {}), Error);
    try {
        Fonts::SetAlias("a", "f");
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "attempting to embed a font in a non-pellucid environment");
    }
    ClassUtils::RegisterBase("test::Derived", "test::Base");
    EXPECT_EQ(ClassUtils::GetSuperclassOf("test::Derived"), "test::Base");
    // A class with no registered base counts as derived from Object, and Object itself ends the
    // chain with an empty name.
    EXPECT_EQ(ClassUtils::GetSuperclassOf("test::Base"), "Object");
    EXPECT_EQ(ClassUtils::GetSuperclassOf("Object"), "");
}

}  // namespace
}  // namespace kestrel::pellucid
