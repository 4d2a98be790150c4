#include "updater/VersionChecker.h"

#include <exception>
#include <string>

#include "app/Platform.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "updater/GDVersionQuery.h"
#include "updater/NoVersionQuery.h"
#include "updater/OldVersionQuery.h"
#include "updater/VersionCheckOnActivate.h"
#include "updater/VersionQuery.h"

namespace kestrel {
namespace {

constexpr const char* kSender = "updater";

std::string TextOf(const Record& config, const char* key) {
    const Value* v = config.find(key);
    if (!v || !v->isString() || v->asString().empty())
        throw Error(std::string("update configuration: '") + key + "' must be a text");
    return v->asString();
}

std::shared_ptr<IVersionQuery> QueryOf(const Value& config) {
    if (config.isNullish())
        return std::make_shared<NoVersionQuery>();
    if (!config.isRecord())
        throw Error("update configuration must be a record");
    const Record& record = *config.asRecord();
    const Value* type = record.find("type");
    const std::string name = type && type->isString() ? type->asString() : std::string();
    if (name == "none")
        return std::make_shared<NoVersionQuery>();
    if (name == "version-id")
        return std::make_shared<OldVersionQuery>(TextOf(record, "url"));
    if (name == "version-list")
        return std::make_shared<VersionQuery>(TextOf(record, "url"));
    if (name == "version-googledrive")
        return std::make_shared<GDVersionQuery>(TextOf(record, "host"), TextOf(record, "key"),
                                                TextOf(record, "sheet"));
    throw Error("invalid update check type");
}

}  // namespace

VersionChecker::VersionChecker() : checker_(std::make_shared<NoVersionQuery>()) {}

VersionChecker& VersionChecker::Instance() {
    static VersionChecker instance;
    return instance;
}

void VersionChecker::initialize(const Value& config) {
    initialize(config, Platform::Current().runtime() == Platform::Runtime::Mobile);
}

void VersionChecker::initialize(const Value& config, bool applicationTarget) {
    // Made whole before anything is kept, so a refused configuration changes nothing.
    std::shared_ptr<IVersionQuery> query = QueryOf(config);
    checker_ = std::move(query);
    config_ = config.isNullish() ? Value() : config;
    if (config.isNullish())
        return;
    if (applicationTarget)
        VersionCheckOnActivate::Enable();
}

PromisePtr VersionChecker::checkVersion(bool force) {
    if (promise_ && !(force && completed_))
        return promise_;
    PromisePtr promise;
    try {
        promise = checker_->queryVersionState();
    } catch (...) {
        promise = Promise::Reject(Value(std::current_exception()));
    }
    promise_ = promise;
    cancelRetry();
    const uint64_t generation = generation_;
    promise->then(
        [this, generation](const Value& result) {
            if (generation == generation_)
                onSettled(true, result);
            return Value();
        },
        [this, generation](const Value& reason) {
            if (generation == generation_)
                onSettled(false, reason);
            return Value();
        });
    return promise;
}

void VersionChecker::onSettled(bool success, const Value& result) {
    completed_ = true;
    if (!success) {
        Log.info(kSender, "Version check error, retrying in 5 minutes:\n$(err)",
                 Record{{"err", result}});
        if (checkID_ == 0)
            checkID_ = platform::Platform::timers().setTimeout(RetryDelayMs, [this] {
                checkID_ = 0;
                PerformCheck(true);
            });
        return;
    }
    const std::shared_ptr<VersionResponse> response = VersionResponse::From(result);
    if (!response)
        throw Error("version check: the query gave no version response");
    const std::optional<std::string>& theirs = response->theirVersion();
    Log.info(kSender, "Version check completed $(result)\n\tOur: $(our)\n\tTheir: $(their)",
             Record{{"result", response->state().id()},
                    {"our", response->ourVersion()},
                    {"their", theirs ? Value(*theirs) : Value(nullptr)}});
    if (callback_) {
        // A copy: the callback may replace itself.
        const Callback callback = callback_;
        callback(response);
    }
}

void VersionChecker::cancelRetry() {
    if (checkID_ != 0) {
        platform::Platform::timers().clearTimeout(checkID_);
        checkID_ = 0;
    }
}

void VersionChecker::OnUpdate(Callback callback) {
    Instance().callback_ = std::move(callback);
}

void VersionChecker::DoUpdate() {
    VersionChecker& self = Instance();
    if (!self.config_.isRecord())
        return;
    const std::string install = TextOf(*self.config_.asRecord(), "install");
    if (!self.opener_)
        throw Error("no service for opening an address is installed, so the update at " + install +
                    " cannot be opened");
    self.opener_->open(install);
}

void VersionChecker::SetAddressOpener(platform::IAddressOpener* opener) {
    Instance().opener_ = opener;
}

void VersionChecker::resetForTesting() {
    cancelRetry();
    ++generation_;
    checker_ = std::make_shared<NoVersionQuery>();
    promise_.reset();
    completed_ = false;
    config_ = Value();
    callback_ = nullptr;
    opener_ = nullptr;
}

}  // namespace kestrel
