/*
 * Drives one ad unit through idle, loading, loaded, showing and back to idle, turning the native
 * answers into AdResults. Showing first goes through load(), which starts, joins or reuses a load
 * depending on status_, and then through showLoaded(), which trusts status_ rather than the load's
 * result. While keep-loaded requests are held, the end of a show starts the next load. The native
 * continuations hold a shared pointer to the unit, so it must be owned by a shared_ptr and lives
 * until they have run.
 */
#include "match3/service/ads/AdUnit.h"

#include "ane/ANEExtensionUtils.h"
#include "error/Error.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "match3/service/ads/AdResult.h"
#include "platform/Platform.h"
#include "promise/Promise.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

namespace {

// A native call's future as a promise; a call that raises is a rejection with its error.
PromisePtr Call(const std::function<kestrel::ANEFuturePtr(const std::string&)>& fn,
                const std::string& blockID) {
    // Catches a call that raises before it returns a future, so callers handle early and late
    // failures in the same rejection handler.
    try {
        return kestrel::ANEExtensionUtils::Promisify(fn(blockID));
    } catch (...) {
        return Promise::Reject(Value(std::current_exception()));
    }
}

// The answer as the JSON boolean the native half sends (or its text).
bool IsTrue(const Value& answer) {
    return answer.isBool() ? answer.asBool() : answer.isString() && answer.asString() == "true";
}

// A reason as the text of a failed result: an error's message, a text as it is.
Value ReasonText(const Value& reason) {
    if (const auto* e = reason.errorAs<std::exception>())
        return Value(std::string(e->what()));
    return reason.isString() ? reason : Value(kestrel::DebugFormat::Format(reason));
}

}  // namespace

AdUnit::AdUnit(std::string name, std::string blockID, std::shared_ptr<AdUnit> fallback, Calls calls,
               Flavor flavor)
    : name_(std::move(name)),
      blockID_(std::move(blockID)),
      fallback_(std::move(fallback)),
      calls_(std::move(calls)),
      flavor_(std::move(flavor)) {}

Value AdUnit::source() const {
    return Value(flavor_.sourcePrefix + name_);
}

PromisePtr AdUnit::load() {
    switch (status_) {
        case STATUS_IDLE:
            return startLoad();
        case STATUS_LOADING:
            // Callers arriving during a load share its promise, so one native load serves them
            // all.
            return loadPromise_;
        case STATUS_LOADED:
            // A loaded ad can be lost while it waits, so the native side is asked again before the
            // old promise is reused.
            if (is_loaded()) {
                if (flavor_.verifyLines)
                    kestrel::Log.trace(flavor_.sender, "Block $(block) already loaded",
                                       Record{{"block", name_}});
                return loadPromise_;
            }
            if (flavor_.verifyLines)
                kestrel::Log.trace(flavor_.sender,
                                   "Block $(block) reported as unloaded, loading again...",
                                   Record{{"block", name_}});
            status_ = STATUS_IDLE;
            return startLoad();
        case STATUS_SHOWING:
            return Promise::Resolve(Value(AdResult::Failed(Value("already showing ad"))));
    }
    throw kestrel::Error("invalid ad state");
}

PromisePtr AdUnit::startLoad() {
    // Set before the native call, so that a further load() joins this one instead of starting
    // another.
    status_ = STATUS_LOADING;
    const int64_t start = kestrel::platform::Platform::clock().nowMs();
    std::shared_ptr<AdUnit> self = shared_from_this();
    loadPromise_ =
        Call(calls_.load, blockID_)
            ->then(
                [self, start](const Value& answer) {
                    // The cast comes before the division to keep the fraction: 1500 ms is logged
                    // as 1.5 sec.
                    self->loadTime_ =
                        static_cast<double>(kestrel::platform::Platform::clock().nowMs() - start) /
                        1000;
                    const bool loaded = IsTrue(answer);
                    kestrel::Log.trace(
                        self->flavor_.sender, "Block $(block) loaded in $(time) sec, result $(res)",
                        Record{{"block", self->name_}, {"time", self->loadTime_}, {"res", answer}});
                    self->status_ = loaded ? STATUS_LOADED : STATUS_IDLE;
                    return loaded ? Value(AdResult::Success(self->source()))
                                  : Value(AdResult::Failed(Value(self->flavor_.noAdError)));
                },
                [self](const Value& reason) {
                    // Back to idle, so the next load() tries again rather than returning this
                    // failed promise.
                    self->status_ = STATUS_IDLE;
                    return Value(AdResult::Failed(ReasonText(reason)));
                });
    return loadPromise_;
}

PromisePtr AdUnit::show() {
    std::shared_ptr<AdUnit> self = shared_from_this();
    // Since a failed load is still a fulfilled promise, it goes to showLoaded(), which answers
    // "not loaded"; the rejection handler serves the timeout. A timeout leaves status_ alone, so a
    // later show joins the load still running.
    return Promise::WithTimeout(load(), ShowLoadSeconds)
        ->then([self](const Value&) { return Value(self->showLoaded()); },
               [self](const Value& reason) {
                   // The fallback's show has its own wait: a unit with one fallback can take 5 + 5
                   // seconds before the last load times out. Without a fallback the rejection
                   // reaches the caller, so show(), unlike load(), can reject.
                   if (self->fallback_)
                       return Value(self->fallback_->show());
                   return Value(Promise::Reject(reason));
               });
}

PromisePtr AdUnit::showLoaded() {
    // When two shows wait on the same load, the first moves the unit to showing and the second
    // ends here.
    if (status_ != STATUS_LOADED)
        return Promise::Resolve(Value(AdResult::Failed(Value("not loaded"))));
    status_ = STATUS_SHOWING;
    kestrel::Log.trace(flavor_.sender, "Showing block $(block)", Record{{"block", name_}});
    // Reset for each show, so that clicks reported during an earlier one are not counted again.
    clicks_ = 0;
    std::shared_ptr<AdUnit> self = shared_from_this();
    return Call(calls_.show, blockID_)
        ->then(
            [self](const Value& answer) {
                // Must come before reloadWhenKept(), as load() refuses while the unit is showing.
                self->status_ = STATUS_IDLE;
                // With no clicks, a completed show reports 0, while a canceled or failed one
                // reports -1, meaning clicks not detected.
                const Value result = IsTrue(answer)
                                         ? Value(AdResult::Success(self->source(), self->clicks_))
                                         : Value(AdResult::Canceled(self->clicksOrNone()));
                self->reloadWhenKept();
                return result;
            },
            [self](const Value& reason) {
                self->status_ = STATUS_IDLE;
                const Value result =
                    Value(AdResult::Failed(ReasonText(reason), self->clicksOrNone()));
                self->reloadWhenKept();
                return result;
            });
}

// Runs only after a show has ended; a failed load is not retried from here.
void AdUnit::reloadWhenKept() {
    if (keepLoadedRequests_ > 0)
        load();
}

bool AdUnit::is_loaded() {
    try {
        return calls_.isLoaded(blockID_);
    } catch (const std::exception& e) {
        kestrel::Log.warning(flavor_.sender, "Block $(block) is-loaded query failed: $(error)",
                             Record{{"block", name_}, {"error", std::string(e.what())}});
        return false;
    }
}

void AdUnit::reportStatus(const std::string& status) {
    if (status == "clicked")
        ++clicks_;
}

// Requests are counted and passed down the whole fallback chain. Only the step from 0 to 1 starts
// a load; if the unit is showing at that moment, the load is refused and the end of the show
// starts it instead.
void AdUnit::addKeepLoadedRequest() {
    ++keepLoadedRequests_;
    if (fallback_)
        fallback_->addKeepLoadedRequest();
    if (keepLoadedRequests_ == 1)
        load();
}

void AdUnit::removeKeepLoadedRequest() {
    if (fallback_)
        fallback_->removeKeepLoadedRequest();
    if (keepLoadedRequests_ > 0)
        --keepLoadedRequests_;
}

}  // namespace match3
