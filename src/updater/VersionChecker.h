#pragma once
// The process-wide version check. The host session initialises it once with the running
// target's update configuration (a record of the environment's UPDATES_CONFIG, or none); the
// session tracker, the application's activation and the scripts then ask for checks.
//
// A check runs the query; its promise is the latest and what callers get, failures included.
// A new check starts when none was ever started, or when forced once some check has settled
// (from then on every forced call starts one, also while another runs); otherwise callers get
// the latest promise. Starting a check cancels a pending retry. A check that succeeds is logged
// and handed to the update callback; one that fails is logged and, unless a retry is already
// pending, retried by a forced check after 5 minutes. Nothing blocks: the queries load over the
// HTTP client and the retry is a platform timer.

#include <functional>
#include <memory>

#include "data/Value.h"
#include "platform/Desktop.h"
#include "platform/Platform.h"
#include "promise/Promise.h"
#include "updater/IVersionQuery.h"
#include "updater/VersionResponse.h"

namespace kestrel {

class VersionChecker {
public:
    static constexpr int64_t RetryDelayMs = 300000;
    using Callback = std::function<void(const std::shared_ptr<VersionResponse>&)>;

    static VersionChecker& Instance();

    // Null or undefined: every check answers good. Otherwise the query comes from the record's
    // "type": "version-list" and "version-id" read "url", "version-googledrive" reads "host",
    // "key" and "sheet", "none" reads nothing; another type raises "invalid update check
    // type", a missing or malformed key an error naming it. The record is kept for DoUpdate.
    // On the iOS and Android application targets, every activation checks again (forced).
    void initialize(const Value& config);
    void initialize(const Value& config, bool applicationTarget);

    static PromisePtr PerformCheck(bool force) { return Instance().checkVersion(force); }
    PromisePtr checkVersion(bool force);

    // The one update callback (an empty one clears it), called with the response of every
    // check that succeeds.
    static void OnUpdate(Callback callback);
    // Opens the configuration's "install" address with the installed address opener; without
    // a configuration it does nothing. With one, a missing "install" address or no opener
    // raises an error saying which.
    static void DoUpdate();
    // The platform's service for opening an address (the desktop host's); null removes it.
    static void SetAddressOpener(platform::IAddressOpener* opener);

    const Value& config() const { return config_; }
    const PromisePtr& promise() const { return promise_; }
    bool completed() const { return completed_; }
    // The pending retry timer, or 0.
    platform::TimerId checkID() const { return checkID_; }

    // Tests only: unconfigured, no check, no callback, no opener, no retry pending.
    void resetForTesting();

private:
    VersionChecker();
    void onSettled(bool success, const Value& result);
    void cancelRetry();

    std::shared_ptr<IVersionQuery> checker_;
    PromisePtr promise_;
    bool completed_ = false;
    Value config_;
    platform::TimerId checkID_ = 0;
    // Outcomes of checks started before a reset are not acted on.
    uint64_t generation_ = 0;
    Callback callback_;
    platform::IAddressOpener* opener_ = nullptr;
};

}  // namespace kestrel
