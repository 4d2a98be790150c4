/*
 * Checks the one-shot future that carries a native answer and its conversion into a promise. The
 * future calls its listeners directly from resolve or listen, whereas the promise made by
 * Promisify settles only when a frame is processed, so those tests must run frame() before they
 * look at the outcome. The remaining tests use the future alone and cover listener order, errors
 * thrown by listeners and its lifetime during a call.
 */
#include "ane/ANEExtensionUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ane/ANEFuture.h"
#include "promise/PromiseTestFixture.h"

using kestrel::ANEExtensionUtils;
using kestrel::ANEFuture;
using kestrel::Value;

namespace {

class ANEExtensionUtilsTest : public promise_testing::PromiseTest {};

TEST_F(ANEExtensionUtilsTest, AlreadyResolvedFutureSettlesAtTheFirstProcessing) {
    auto future = std::make_shared<ANEFuture>();
    future->resolve(true, "native");
    auto o = watch(ANEExtensionUtils::Promisify(future));
    // Even an already resolved future leaves the promise pending until the next frame.
    EXPECT_FALSE(o->settled);
    frame();
    EXPECT_TRUE(o->success);
    EXPECT_EQ(o->value, Value("native"));
}

TEST_F(ANEExtensionUtilsTest, LaterRejectionRejectsWithTheValue) {
    auto future = std::make_shared<ANEFuture>();
    auto o = watch(ANEExtensionUtils::Promisify(future));
    frame();
    EXPECT_FALSE(o->settled);
    future->resolve(false, "denied");
    frame();
    EXPECT_FALSE(o->success);
    EXPECT_EQ(o->value, Value("denied"));
}

TEST(ANEFutureTest, ListenersAreCalledExactlyOnceInOrder) {
    ANEFuture future;
    std::string trace;
    future.listen(
        [&](bool ok, const Value& v) { trace += (ok ? "1:" : "1!") + v.asString() + ","; });
    // The error of this listener must not keep the third one from being called; resolve throws it
    // once the others have run.
    future.listen([&](bool, const Value&) { throw kestrel::Error("listener"); });
    future.listen(
        [&](bool ok, const Value& v) { trace += (ok ? "3:" : "3!") + v.asString() + ","; });
    EXPECT_THROW(future.resolve(true, "x"), kestrel::Error);
    // Once settled, further calls change nothing, whatever flag they carry, and call no listener
    // again.
    future.resolve(true, "again");
    future.resolve(false, "again");
    EXPECT_EQ(trace, "1:x,3:x,");
    // A listener added after settling is called at once, inside listen, with the first result.
    future.listen(
        [&](bool ok, const Value& v) { trace += (ok ? "late:" : "late!") + v.asString(); });
    EXPECT_EQ(trace, "1:x,3:x,late:x");
}

TEST(ANEFutureTest, AListenerMayDropTheLastReferenceToTheFuture) {
    const Value value(std::string(40, 'v'));  // long enough to live on the heap
    // Covers both places a listener is called from: resolve when false, listen itself when true.
    for (bool settledFirst : {false, true}) {
        SCOPED_TRACE(settledFirst);
        auto holder = std::make_shared<ANEFuture>();
        std::vector<std::string> seen;
        auto dropping = [&](bool, const Value& v) {
            // The lambda holds holder by reference, so this frees the last owner while the future
            // is still calling. The value must stay readable on the next line, and a second
            // listener must still get its turn.
            holder.reset();
            seen.push_back(v.asString());
        };
        if (settledFirst) {
            holder->resolve(true, value);
            holder->listen(dropping);
        } else {
            holder->listen(dropping);
            holder->listen(
                [&](bool ok, const Value& v) { seen.push_back(ok ? v.asString() : ""); });
            holder->resolve(true, value);
        }
        // One entry when the future was settled first, since only the dropping listener was added,
        // and two otherwise.
        EXPECT_EQ(seen, std::vector<std::string>(settledFirst ? 1 : 2, value.asString()));
        EXPECT_EQ(holder, nullptr);
    }
}

}  // namespace
