/*
 * Wraps the native support functions: simple calls go straight through invoke, update calls return
 * futures, and later results reach onSpecialStatus by code. A file or image load takes two steps:
 * startLoad stores the callbacks under an id and sends that id with the path, then the result
 * status makes onLoadResult schedule takeData, which fetches the bytes or bitmap with a second
 * native call. The id links the steps and can be reused after a successful fetch.
 */
#include "ane/support/AndroidSupportExtension.h"

#include <cmath>
#include <exception>
#include <limits>

#include "error/Error.h"
#include "platform/Platform.h"
#include "serialize/JsonParser.h"

namespace kestrel {

AndroidSupportExtension::AndroidSupportExtension() : ExtensionBase(ContextType) {}

void AndroidSupportExtension::initialize(IAndroidSupport::Logger logger,
                                         std::function<void()> onInit) {
    // Both are in place before "initialize", so the "init" status finds them.
    set_logger(std::move(logger));
    initCallback_ = std::move(onInit);
    invoke("initialize");
}

void AndroidSupportExtension::openReview(const std::string& packageId) {
    invoke("open_review", {packageId});
}

void AndroidSupportExtension::setKeepAwake(bool keepAwake) {
    invoke("set_keep_awake", {keepAwake});
}

void AndroidSupportExtension::share(const std::string& shareHint, const std::string& subject,
                                    const std::string& message, const std::string& provider,
                                    const std::string& file, const std::string& mimeType) {
    // The native function takes the provider authority last.
    invoke("share", {shareHint, subject, message, file, mimeType, provider});
}

std::string AndroidSupportExtension::getFilesPath() {
    const Value answer = invoke("get_files_path");
    // An answer that is not text becomes an empty path here, whereas getCountryCode raises a
    // TypeError in the same case.
    return answer.isString() ? answer.asString() : std::string();
}

void AndroidSupportExtension::queryADID(std::function<void(const std::string& adid)> callback) {
    // Waiting callbacks are chained into one function, so a single "adid" status answers them all
    // in call order. The native query is still made each time; a further "adid" status finds no
    // callback and does nothing.
    if (adidCallback_) {
        adidCallback_ = [earlier = std::move(adidCallback_),
                         later = std::move(callback)](const std::string& adid) {
            earlier(adid);
            later(adid);
        };
    } else {
        adidCallback_ = std::move(callback);
    }
    invoke("query_adid");
}

void AndroidSupportExtension::loadFile(const std::string& path,
                                       std::function<void(const ByteArray&)> onSuccess,
                                       Failure onFailure) {
    startLoad("load_file", {path, std::move(onSuccess), nullptr, std::move(onFailure)});
}

void AndroidSupportExtension::loadWebp(const std::string& path,
                                       std::function<void(const Bitmap&)> onSuccess,
                                       Failure onFailure) {
    startLoad("load_webp", {path, nullptr, std::move(onSuccess), std::move(onFailure)});
}

// The callers fill one success callback and leave the other null. takeData tells a file load from
// an image load by whether onFile is set, so loadFile needs a callable onSuccess.
void AndroidSupportExtension::startLoad(const char* method, LoadRequest request) {
    int32_t id;
    // The id freed last is used first: with 1 free and nextLoadId_ at 3, the next load gets 1 and
    // the one after it gets 3.
    if (!freeLoadIds_.empty()) {
        id = freeLoadIds_.back();
        freeLoadIds_.pop_back();
    } else {
        id = nextLoadId_++;
    }
    // Copied out because the next line moves the request away while the native call still needs
    // the path.
    const std::string path = request.path;
    // Registered before the native call, so a result status raised during that call finds its
    // request.
    loadRequests_[id] = std::move(request);
    try {
        invoke(method, {static_cast<double>(id), path});
    } catch (...) {
        // The native half never took the id: it is free again, and nothing waits on it.
        loadRequests_.erase(id);
        freeLoadIds_.push_back(id);
        throw;
    }
}

ANEFuturePtr AndroidSupportExtension::checkUpdates() {
    return invoke_async("check_updates")->then([](bool success, const Value& data) -> Value {
        // A failure is passed on as a failed future with the same data; only the data of a success
        // is parsed as UpdateInfo.
        if (!success)
            return Value(ANEFuture::Failed(data));
        return Value(UpdateInfo::Parse(data));
    });
}

ANEFuturePtr AndroidSupportExtension::requestUpdate(const std::string& type) {
    return invoke_async("request_update", {type});
}

ANEFuturePtr AndroidSupportExtension::updateRestart() {
    return invoke_async("update_restart");
}

void AndroidSupportExtension::openAdMobTestSuite() {
    invoke("open_mediation_test");
}

std::string AndroidSupportExtension::getCountryCode() {
    const Value answer = invoke("get_country_code");
    if (!answer.isString())
        throw TypeError("get_country_code answered " + answer.typeName() + ", not a text");
    return answer.asString();
}

std::string AndroidSupportExtension::getInstallStatus() {
    // Makes no native call: this is the last value that a readable "update_status" stored.
    return installStatus_;
}

bool AndroidSupportExtension::onSpecialStatus(const std::string& code, const std::string& level) {
    if (code == "init") {
        log("initialized");
        if (initCallback_)
            initCallback_();
    } else if (code == "adid") {
        if (auto callback = std::move(adidCallback_)) {
            // Cleared before the call, so a queryADID made inside the callback registers afresh
            // instead of chaining onto the function now running. The explicit null is needed
            // because a moved-from std::function has an unspecified state.
            adidCallback_ = nullptr;
            callback(level);
        }
    } else if (code == "load_file_result" || code == "load_webp_result") {
        onLoadResult(code, level);
    } else if (code == "update_status") {
        try {
            const Value answer = JsonParser::parse(level);
            const Value* status =
                answer.isRecord() ? answer.asRecord()->find("status_code") : nullptr;
            if (!status || !status->isString())
                throw Error("no text \"status_code\"");
            installStatus_ = status->asString();
        } catch (const std::exception& e) {
            // An unreadable status is only logged, and the earlier install status stays in place.
            log("update_status: unreadable '" + level + "': " + e.what());
        }
    } else {
        return false;
    }
    return true;
}

void AndroidSupportExtension::onLoadResult(const std::string& code, const std::string& level) {
    int32_t id = 0;
    std::string error;
    try {
        const Value result = JsonParser::parse(level);
        const Value* idValue = result.isRecord() ? result.asRecord()->find("id") : nullptr;
        // Checked before the cast, since converting a double outside the int32_t range is
        // undefined. 7 passes; 7.5, -1 and 2147483648 are refused, and so is NaN, which never
        // equals itself.
        if (!idValue || !idValue->isNumber() ||
            std::trunc(idValue->asNumber()) != idValue->asNumber() || idValue->asNumber() < 0 ||
            idValue->asNumber() > std::numeric_limits<int32_t>::max())
            throw Error("no whole \"id\"");
        id = static_cast<int32_t>(idValue->asNumber());
        // A missing, non-text or empty "error" counts as success.
        if (const Value* e = result.asRecord()->find("error"); e && e->isString())
            error = e->asString();
    } catch (const std::exception& e) {
        log(code + ": unreadable '" + level + "': " + e.what());
        return;
    }
    const auto found = loadRequests_.find(id);
    if (found == loadRequests_.end())
        return;
    LoadRequest request = std::move(found->second);
    // Removed before any callback runs, so a repeated status for this id finds nothing and cannot
    // call back twice.
    loadRequests_.erase(found);
    if (!error.empty()) {
        request.onFailed(error);
        return;
    }
    // The fetch runs from a zero-delay timer, outside the status handler. The timer holds self_
    // weakly: if it has been released by then, the lock fails and neither callback is called.
    std::weak_ptr<AndroidSupportExtension*> alive = self_;
    platform::Platform::timers().setTimeout(0, [alive, id, request = std::move(request)] {
        if (auto self = alive.lock())
            (*self)->takeData(id, request);
    });
}

void AndroidSupportExtension::takeData(int32_t id, const LoadRequest& request) {
    const bool file = static_cast<bool>(request.onFile);
    const char* method = file ? "get_file_data" : "get_webp_bitmap";
    Value data;
    try {
        data = invoke(method, {static_cast<double>(id)});
    } catch (const std::exception& e) {
        request.onFailed(std::string(method) + " failed: " + e.what());
        return;
    }
    if (file) {
        const std::shared_ptr<ByteArray> bytes = data.isBytes() ? data.asBytes() : nullptr;
        if (!bytes) {
            request.onFailed(std::string(method) + " answered " + data.typeName() + ", not bytes");
            return;
        }
        // Given back before the callback, as the data is already here, so a load started inside
        // the callback can take this id.
        freeLoadIds_.push_back(id);
        request.onFile(*bytes);
    } else {
        // This local pointer keeps the object alive while the callback uses its bitmap by
        // reference.
        const std::shared_ptr<DecodedBitmap> bitmap = data.objectAs<DecodedBitmap>();
        if (!bitmap) {
            request.onFailed(std::string(method) + " answered " + data.typeName() +
                             ", not a bitmap");
            return;
        }
        freeLoadIds_.push_back(id);
        request.onBitmap(bitmap->bitmap);
    }
}

}  // namespace kestrel
