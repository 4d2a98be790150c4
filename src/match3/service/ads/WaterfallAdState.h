#pragma once
// One kind of advertisement (rewarded or interstitial) over an ordered list of providers: a
// run asks the providers in order until one prepares an ad ("success"), and a show uses that
// one. A prepare while a run is on or an ad is ready gets that run's promise; a show while
// another is on is rejected with "Ad is already showing". Every show ends in IDLE, and with
// keep-loaded set a new run from the first provider starts at once.
//
// Each provider's prepare step is bounded by PrepareStepSeconds of wall-clock time: past it
// the run goes on at the next provider (one load that the network never answers would hold
// the run, and every show joining it, for the whole session). The late answer still reaches
// the provider, which keeps its unit loaded for a later run. A prepare step that raises, or
// gives no promise, counts as a failed answer.

#include <functional>
#include <memory>
#include <vector>

#include "promise/PromiseBase.h"

namespace kestrel {
class ApplicationContext;
}

namespace match3 {

class IAds;

class WaterfallAdState : public std::enable_shared_from_this<WaterfallAdState> {
public:
    enum Status { IDLE = 0, REQUESTING = 1, READY = 2, ALL_FAILED = 3 };
    static constexpr double PrepareStepSeconds = 30;

    using Requester = std::function<kestrel::PromisePtr(IAds&)>;
    using Shower = std::function<kestrel::PromisePtr(IAds&, kestrel::ApplicationContext*)>;

    WaterfallAdState(std::vector<std::shared_ptr<IAds>> providers, Requester requester,
                     Shower shower);

    kestrel::PromisePtr prepareAd();
    kestrel::PromisePtr showAd(kestrel::ApplicationContext* app);
    bool hasAd() const { return status_ == READY; }
    // Setting it to true starts a prepare at once (its outcome ignored).
    void setKeepLoaded(bool keepLoaded);

    Status status() const { return status_; }
    size_t providerIndex() const { return providerIndex_; }
    bool showing() const { return showing_; }
    bool keepLoaded() const { return keepLoaded_; }

private:
    void runAt(size_t index, const kestrel::PromisePtr& run);
    void showEnded();

    const std::vector<std::shared_ptr<IAds>> providers_;
    const Requester requester_;
    const Shower shower_;
    Status status_ = IDLE;
    size_t providerIndex_ = 0;
    kestrel::PromisePtr preparePromise_;
    bool showing_ = false;
    bool keepLoaded_ = false;
};

}  // namespace match3
