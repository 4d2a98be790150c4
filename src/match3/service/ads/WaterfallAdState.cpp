/*
 * Runs the request and show cycle of one kind of ad over a list of providers. A prepare walks the
 * list by index, each step starting the next when it fails, and settles one promise shared by all
 * who joined the run. A show first goes through a prepare, then uses the provider at the index
 * where the run stopped, and finally resets the state whatever the outcome. The callbacks hold a
 * shared pointer to the object, so it must be owned by one.
 */
#include "match3/service/ads/WaterfallAdState.h"

#include "match3/service/ads/AdResult.h"
#include "match3/service/ads/IAds.h"
#include "platform/Platform.h"
#include "promise/Promise.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

namespace {

// A value that is not an AdResult counts as a failure, so the run moves on instead of stopping at
// a provider that gave something else.
bool Succeeded(const Value& result) {
    const std::shared_ptr<AdResult> ad = result.objectAs<AdResult>();
    return ad && ad->getStatus() == AdResult::StatusSuccess;
}

int64_t NowMs() {
    return kestrel::platform::Platform::clock().nowMs();
}

}  // namespace

WaterfallAdState::WaterfallAdState(std::vector<std::shared_ptr<IAds>> providers,
                                   Requester requester, Shower shower)
    : providers_(std::move(providers)),
      requester_(std::move(requester)),
      shower_(std::move(shower)) {}

PromisePtr WaterfallAdState::prepareAd() {
    if (status_ == REQUESTING || status_ == READY)
        return preparePromise_;
    // The status and the promise are set before the first step, so a prepare made from inside a
    // provider's request joins this run instead of starting another.
    status_ = REQUESTING;
    preparePromise_ = Promise::Create();
    runAt(0, preparePromise_);
    return preparePromise_;
}

void WaterfallAdState::runAt(size_t index, const PromisePtr& run) {
    providerIndex_ = index;
    // Also reached at once with an empty list. The state then stays ALL_FAILED until the next
    // prepare or show; nothing here retries by itself.
    if (index >= providers_.size()) {
        status_ = ALL_FAILED;
        run->resolve(Value(AdResult::Failed(Value("No ad available"))));
        return;
    }
    PromisePtr step;
    try {
        step = requester_(*providers_[index]);
    } catch (...) {
        step = Promise::Reject(Value(std::current_exception()));
    }
    if (!step)
        step = Promise::Reject(Value("the provider gave no promise"));
    std::shared_ptr<WaterfallAdState> self = shared_from_this();
    // With two providers that both stay silent, the run fails after 30 + 30 = 60 seconds. If the
    // first fails and the second succeeds, providerIndex_ stays 1 and the show uses that one.
    Promise::WithTimeout(step, PrepareStepSeconds)
        ->then(
            [self, index, run](const Value& result) {
                if (Succeeded(result)) {
                    self->status_ = READY;
                    run->resolve(result);
                } else {
                    self->runAt(index + 1, run);
                }
                return Value();
            },
            [self, index, run](const Value&) {
                self->runAt(index + 1, run);
                return Value();
            });
}

PromisePtr WaterfallAdState::showAd(kestrel::ApplicationContext* app) {
    // Refused before any state is touched, so the show already under way keeps its flag and its
    // ad.
    if (showing_)
        return Promise::Reject(Value("Ad is already showing"));
    const int64_t start = NowMs();
    showing_ = true;
    std::shared_ptr<WaterfallAdState> self = shared_from_this();
    return prepareAd()
        ->then([self, app, start](const Value& prepared) -> Value {
            // Time spent waiting for the prepare only: close to zero when an ad was ready, and
            // without the time the ad is on screen.
            const double elapsed = static_cast<double>(NowMs() - start);
            if (!Succeeded(prepared)) {
                if (std::shared_ptr<AdResult> result = prepared.objectAs<AdResult>())
                    result->setPreloadTime(elapsed);
                return prepared;
            }
            PromisePtr shown = self->shower_(*self->providers_[self->providerIndex_], app);
            if (!shown)
                return Value(Promise::Reject(Value("the provider gave no promise")));
            return Value(shown->then([elapsed](const Value& result) {
                if (std::shared_ptr<AdResult> ad = result.objectAs<AdResult>())
                    ad->setPreloadTime(elapsed);
                return result;
            }));
        })
        ->then(
            [self](const Value& result) {
                self->showEnded();
                return result;
            },
            [self](const Value& reason) {
                self->showEnded();
                return Value(Promise::Reject(reason));
            });
}

void WaterfallAdState::showEnded() {
    showing_ = false;
    // Reset before the new prepare, which would otherwise find READY and return the promise of the
    // ad just used.
    status_ = IDLE;
    if (keepLoaded_)
        prepareAd()->suppress();
}

void WaterfallAdState::setKeepLoaded(bool keepLoaded) {
    keepLoaded_ = keepLoaded;
    if (keepLoaded)
        prepareAd()->suppress();
}

}  // namespace match3
