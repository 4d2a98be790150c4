/*
 * Stands in for a real ad by running a script function in a coroutine and turning the way it ends
 * into an ad result. A rewarded show waits out its delay, finds the main Lua state and hands it to
 * the staging step, whose promise the show's own promise then follows. Preparing a rewarded ad
 * succeeds at once, as there is nothing to load, and both interstitial requests fail at once.
 */
#include "match3/service/ads/PlaceholderAds.h"

#include <string>

#include "log/Logger.h"
#include "lua/LuaError.h"
#include "lua/LuaState.h"
#include "match3/service/ads/AdResult.h"
#include "promise/Promise.h"
#include "shell/ApplicationContext.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

namespace {

constexpr const char* NoVideo = "no placeholder video ad";

// Gives a fulfilled promise that carries a failed result, so callers handle it as an ad outcome
// and not as a rejection.
PromisePtr Failed(const std::string& error) {
    kestrel::Log.warning("ad", "Ad show error: $(err)", kestrel::Record{{"err", error}});
    return Promise::Resolve(Value(AdResult::Failed(Value(error))));
}

}  // namespace

PlaceholderAds& PlaceholderAds::Instance() {
    static PlaceholderAds instance;
    return instance;
}

PromisePtr PlaceholderAds::showRewardAd(kestrel::ApplicationContext* app) {
    // The context is the running game's and outlives the second's wait; its main state is
    // looked up when the wait is over.
    return Promise::WallClockDelay(ShowDelaySeconds)->then([app](const Value&) -> Value {
        if (!app || !app->mainLua())
            return Value(Failed("no Lua state to show the placeholder ad"));
        return Value(Stage(*app->mainLua()));
    });
}

PromisePtr PlaceholderAds::Stage(kestrel::LuaState& main) {
    const int top = main.getTop();
    std::shared_ptr<kestrel::LuaState> co = main.newThread("ad");
    // Takes off whatever creating the thread left on the main stack; the shared pointer is what
    // the rest of the function uses.
    main.setTop(top);
    PromisePtr outcome = Promise::Create();
    // Both callbacks are in place before the resume is scheduled, so no ending can be missed. Each
    // settles the promise first and disposes of the thread last.
    co->setCompletionCallback(
        [outcome](kestrel::LuaState& s) {
            outcome->resolve(Value(AdResult::Success(Value(Source))));
            s.disposeThread();
        },
        [outcome](kestrel::LuaState& s, const kestrel::LuaError& e) {
            // The text is copied out of the error before the thread is disposed of.
            const std::string error = e.what();
            kestrel::Log.warning("ad", "Ad show error: $(err)", kestrel::Record{{"err", error}});
            outcome->resolve(Value(AdResult::Failed(Value(error))));
            s.disposeThread();
        });
    // The function is pushed on the coroutine's own stack and started with no arguments. A missing
    // global is pushed as nil, and the attempt to call it ends in the error callback.
    co->getGlobal(Function);
    co->scheduleResume(0);
    return outcome;
}

PromisePtr PlaceholderAds::prepareRewardAd() {
    return Promise::Resolve(Value(AdResult::Success(Value(Source))));
}

PromisePtr PlaceholderAds::showVideoAd(kestrel::ApplicationContext*) {
    return Promise::Resolve(Value(AdResult::Failed(Value(NoVideo))));
}

PromisePtr PlaceholderAds::prepareVideoAd() {
    return Promise::Resolve(Value(AdResult::Failed(Value(NoVideo))));
}

}  // namespace match3
