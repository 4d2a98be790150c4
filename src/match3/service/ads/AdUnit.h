#pragma once
// One advertisement unit of a mobile ad network: a block id with its native load, is-loaded
// and show calls, an optional fallback unit, and the clicks of the current show. A unit
// loads before it shows: a show waits at most ShowLoadSeconds for the load and then shows the
// fallback, or rejects with "timeout". Loads never reject: a failed load is a failed result.
//
// The provider gives its units their source prefix ("admob-"), the error when the network
// has no ad ("admob-noad"), the log sender ("admob-ad") and whether a verify logs its lines.

#include <functional>
#include <memory>
#include <string>

#include "ane/ANEFuture.h"
#include "promise/PromiseBase.h"

namespace match3 {

class AdUnit : public std::enable_shared_from_this<AdUnit> {
public:
    enum Status { STATUS_IDLE = 0, STATUS_LOADING = 1, STATUS_LOADED = 2, STATUS_SHOWING = 3 };
    static constexpr double ShowLoadSeconds = 5;

    struct Flavor {
        std::string sourcePrefix;
        std::string noAdError;
        std::string sender;
        bool verifyLines = false;
    };
    // The native calls of the unit's kind, each taking the block id.
    struct Calls {
        std::function<kestrel::ANEFuturePtr(const std::string&)> load;
        std::function<bool(const std::string&)> isLoaded;
        std::function<kestrel::ANEFuturePtr(const std::string&)> show;
    };

    // name: "rewarded-main" or "interstitial-main".
    AdUnit(std::string name, std::string blockID, std::shared_ptr<AdUnit> fallback, Calls calls,
           Flavor flavor);

    kestrel::PromisePtr load();
    kestrel::PromisePtr show();
    // The native is-loaded answer; a call that raises counts as not loaded (warned).
    bool is_loaded();
    void reportStatus(const std::string& status);
    void addKeepLoadedRequest();
    // Never takes the count below 0.
    void removeKeepLoadedRequest();

    const std::string& name() const { return name_; }
    const std::string& blockID() const { return blockID_; }
    const std::shared_ptr<AdUnit>& fallback() const { return fallback_; }
    Status status() const { return status_; }
    int keepLoadedRequests() const { return keepLoadedRequests_; }
    int clicks() const { return clicks_; }

private:
    kestrel::PromisePtr startLoad();
    kestrel::PromisePtr showLoaded();
    kestrel::Value source() const;
    int32_t clicksOrNone() const { return clicks_ > 0 ? clicks_ : -1; }
    void reloadWhenKept();

    const std::string name_;
    const std::string blockID_;
    const std::shared_ptr<AdUnit> fallback_;
    const Calls calls_;
    const Flavor flavor_;
    Status status_ = STATUS_IDLE;
    kestrel::PromisePtr loadPromise_;
    double loadTime_ = 0;
    int keepLoadedRequests_ = 0;
    int clicks_ = 0;
};

}  // namespace match3
