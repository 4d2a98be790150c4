/*
 * Drives the collection service on a headless host whose fake time the tests move by hand, so the
 * wait between the two notifications is checked to the millisecond. Each test builds its own GC
 * and a listener that writes to the test's log, then compares the log after a forced or hinted
 * collection. The host is declared first, so it outlives the service.
 */
#include "app/GC.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessHost.h"

namespace kestrel {
namespace {

// Keeps only a reference, so the log must outlive the listener.
class RecordingListener : public IGCListener {
public:
    explicit RecordingListener(std::vector<std::string>& log) : log_(log) {}
    void onPreGC() override { log_.push_back("pre"); }
    void onPostGC() override { log_.push_back("post"); }

private:
    std::vector<std::string>& log_;
};

TEST(GCTest, PreAtOnceAndPostFortyMillisecondsLater) {
    platform::HeadlessHost host;
    GC gc;
    std::vector<std::string> log;
    auto listener = std::make_shared<RecordingListener>(log);
    gc.addListener(listener);
    gc.addListener(listener);  // counted, but notified once
    gc.forceCollection();
    EXPECT_EQ(log, (std::vector<std::string>{"pre"}));
    host.tick(39);
    EXPECT_EQ(log.size(), 1u);
    host.tick(1);
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "post"}));
}

TEST(GCTest, RegistrationsAreCountedAndListenersHeldWeakly) {
    platform::HeadlessHost host;
    GC gc;
    std::vector<std::string> log;
    auto listener = std::make_shared<RecordingListener>(log);
    gc.addListener(listener);
    gc.addListener(listener);
    gc.removeListener(listener);
    EXPECT_EQ(gc.listenerCount(), 1u);
    gc.removeListener(listener);
    EXPECT_EQ(gc.listenerCount(), 0u);
    gc.removeListener(listener);  // unknown: nothing happens

    gc.addListener(listener);
    // A count of 1 shows that registering took no share in the ownership, so the reset below
    // destroys the listener.
    EXPECT_EQ(listener.use_count(), 1);
    listener.reset();
    EXPECT_EQ(gc.listenerCount(), 0u);
    gc.forceCollection();
    host.tick(100);
    EXPECT_TRUE(log.empty());
}

TEST(GCTest, HintsCollectWhenTheyAddUpToOne) {
    platform::HeadlessHost host;
    GC gc;
    std::vector<std::string> log;
    auto listener = std::make_shared<RecordingListener>(log);
    gc.addListener(listener);
    gc.hintCollection(0.25);
    gc.hintCollection(0.5);
    // The sum stands at 0.75 here. A negative hint and NaN must leave it alone, since the next
    // 0.25 has to bring it to exactly 1.
    gc.hintCollection(-3);
    gc.hintCollection(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(log.empty());
    gc.hintCollection(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"pre"}));
    gc.hintCollection(0.75);  // the sum started again at 0
    EXPECT_EQ(log.size(), 1u);
}

TEST(GCTest, ServiceGoneBeforeThePostTimerIsNotCalledBack) {
    platform::HeadlessHost host;
    std::vector<std::string> log;
    auto listener = std::make_shared<RecordingListener>(log);
    {
        // The inner scope destroys the service while its post notification is still due; the host
        // and listener live on.
        GC gc;
        gc.addListener(listener);
        gc.forceCollection();
    }
    host.tick(100);
    EXPECT_EQ(log, (std::vector<std::string>{"pre"}));
}

}  // namespace
}  // namespace kestrel
