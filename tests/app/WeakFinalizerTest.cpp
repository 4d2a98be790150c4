/*
 * Checks that a finalizer runs once, in the first sweep after its object has been destroyed. The
 * tests hold the object by shared_ptr, reset it and then sweep, either directly on their own
 * WeakFinalizer or through a forced collection for the process-wide one.
 */
#include "app/WeakFinalizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GC.h"
#include "platform/headless/HeadlessHost.h"

namespace kestrel {
namespace {

TEST(WeakFinalizerTest, RunsOnceAfterTheObjectIsGoneAndReusesTheId) {
    WeakFinalizer finalizer;
    auto object = std::make_shared<std::string>("watched");
    int runs = 0;
    const int32_t id = finalizer.add(object, [&] { ++runs; });
    EXPECT_EQ(id, 0);
    finalizer.sweep();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(finalizer.pendingCount(), 1u);

    object.reset();
    finalizer.sweep();
    EXPECT_EQ(runs, 1);
    finalizer.sweep();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(finalizer.pendingCount(), 0u);

    auto next = std::make_shared<int>(1);
    // The id of the finished finalizer, 0, is handed out again before the unused 1.
    EXPECT_EQ(finalizer.add(next, [] {}), id);
    auto fresh = std::make_shared<int>(2);
    EXPECT_EQ(finalizer.add(fresh, [] {}), 1);
}

TEST(WeakFinalizerTest, TwoRegistrationsOfOneObjectBothWaitForIt) {
    WeakFinalizer finalizer;
    auto object = std::make_shared<int>(5);
    std::vector<int> ran;
    finalizer.add(object, [&] { ran.push_back(1); });
    finalizer.add(object, [&] { ran.push_back(2); });
    finalizer.sweep();
    EXPECT_TRUE(ran.empty());
    object.reset();
    finalizer.sweep();
    // Only the number is checked, so the order of the two is left open.
    EXPECT_EQ(ran.size(), 2u);
}

TEST(WeakFinalizerTest, FinalizerMayRegisterAgainAndFailuresDoNotStopTheOthers) {
    WeakFinalizer finalizer;
    auto first = std::make_shared<int>(1);
    auto second = std::make_shared<int>(2);
    auto third = std::make_shared<int>(3);
    int ran = 0;
    finalizer.add(first, [&] {
        ++ran;
        throw std::runtime_error("finalizer failed");
    });
    finalizer.add(second, [&] {
        ++ran;
        // Registers while the sweep is still running, so the sweep must cope with its own entries
        // changing.
        finalizer.add(third, [&] { ++ran; });
    });
    first.reset();
    second.reset();
    // The error comes out only after the other finalizer has run, so ran is 2 whichever came
    // first. The entry still pending is the one for third, which is alive.
    EXPECT_THROW(finalizer.sweep(), std::runtime_error);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(finalizer.pendingCount(), 1u);
    third.reset();
    finalizer.sweep();
    EXPECT_EQ(ran, 3);
}

TEST(WeakFinalizerTest, ProcessWideInstanceSweepsAfterAForcedCollection) {
    platform::HeadlessHost host;
    auto object = std::make_shared<int>(1);
    int runs = 0;
    WeakFinalizer::Register(object, [&] { ++runs; });
    object.reset();
    GC::Instance().forceCollection();
    // Destroying the object runs nothing by itself; the sweep comes with the post notification,
    // exactly PostGCDelayMs after the collection.
    host.tick(GC::PostGCDelayMs - 1);
    EXPECT_EQ(runs, 0);
    host.tick(1);
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace kestrel
