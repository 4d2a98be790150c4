/*
 * Runs one transfer and turns the platform's callbacks into listener calls, with completed_ as the
 * gate that lets a single outcome through. load() starts the transfer and then makes the loader
 * hold a reference to itself. The response, failure and cancel paths report first and call
 * finish() last, which drops both the transfer and that reference. The promise listener at the end
 * settles a promise from the same calls.
 */
#include "net/http/HttpLoadData.h"

#include "log/DebugFormat.h"
#include "utils/ByteArray.h"

namespace kestrel {

std::shared_ptr<HttpLoadData> HttpLoadData::Make(HttpRequest request,
                                                 std::shared_ptr<IHttpLoadDataListener> listener,
                                                 Format format) {
    return std::shared_ptr<HttpLoadData>(
        new HttpLoadData(std::move(request), std::move(listener), format));
}

void HttpLoadData::load() {
    // A loader serves one load: calling again while it runs or after its outcome does nothing.
    if (completed_ || transfer_)
        return;
    platform::HttpRequestData data = request_.build();
    // Bytes are content files (bundles, pictures, tables); texts are the services' answers.
    data.answer = format_ == Format::Binary ? platform::HttpAnswerKind::Content
                                            : platform::HttpAnswerKind::Api;
    url_ = data.url;
    try {
        transfer_ = platform::Http::current().start(data, *this);
        // Taken after start() returns, so a start that throws leaves no self-reference behind and
        // the catch needs no finish().
        self_ = shared_from_this();
    } catch (...) {
        fail("exception", Value(std::current_exception()), "error");
    }
}

void HttpLoadData::cancel() {
    if (!completed_)
        fail("cancelled", nullptr, "cancelled");
    finish();
}

int32_t HttpLoadData::StatusOf(const KestrelError& error) {
    const Value status = error.getParam("status");
    return status.isNumber() ? static_cast<int32_t>(status.asNumber()) : 0;
}

void HttpLoadData::onHttpProgress(int64_t loaded, int64_t total) {
    if (!completed_)
        listener_->onProgress(static_cast<double>(loaded), static_cast<double>(total));
}

void HttpLoadData::onHttpResponse(int32_t status, std::vector<uint8_t> body) {
    if (completed_)
        return;
    // A listener may let go of this load from its callbacks: it lives until the end here.
    auto keep = self_;
    // A 204 with an empty body still counts as data, while a 304 is an error.
    if (status < 200 || status > 299) {
        // StatusOf() reads the status back under this same key, so the two must change together.
        auto params = std::make_shared<Record>(Record{{"status", status}, {"url", url_}});
        fail("io_error",
             Value::error(KestrelError("io_error", "HTTP status $(status) from $(url)", params)),
             "error");
        finish();
        return;
    }
    // Set before the callbacks, so a cancel() made inside onDataReady reports no second outcome;
    // onCompleted("ok") still follows.
    completed_ = true;
    if (format_ == Format::Binary)
        listener_->onDataReady(std::make_shared<ByteArray>(std::move(body)));
    else
        listener_->onDataReady(std::string(body.begin(), body.end()));
    listener_->onCompleted("ok");
    finish();
}

void HttpLoadData::onHttpFailure(const std::string& kind, const std::string& text) {
    if (completed_)
        return;
    auto keep = self_;
    auto params = std::make_shared<Record>(Record{{"kind", kind}, {"reason", text}, {"url", url_}});
    fail("io_error",
         Value::error(KestrelError("io_error", "$(reason) ($(kind)) for $(url)", params)), "error");
    finish();
}

void HttpLoadData::fail(const std::string& code, const Value& error, const std::string& status) {
    if (completed_)
        return;
    completed_ = true;
    // Null when load() itself failed, because self_ is not set yet; the caller's own reference
    // holds the loader then.
    auto keep = self_;
    listener_->onError(code, error);
    listener_->onCompleted(status);
}

// Dropping self_ can destroy this object, so it comes last, and callers that still need members
// must hold their own reference.
void HttpLoadData::finish() {
    transfer_.reset();
    self_.reset();
}

HttpLoadDataPromiseListener::HttpLoadDataPromiseListener() : promise_(Promise::Create()) {}

void HttpLoadDataPromiseListener::onError(const std::string& code, const Value& error) {
    // An error already carrying this code passes through whole. Otherwise a new one is made: a
    // cancel arrives with a null error and rejects with "cancelled" as both code and text.
    const auto* own = error.errorAs<KestrelError>();
    if (own && own->code() == code)
        promise_->reject(error);
    else
        promise_->reject(
            Value::error(KestrelError(code, error.isNull() ? code : DebugFormat::Format(error))));
}

void HttpLoadDataPromiseListener::onProgress(double amount, double total) {
    if (progress_)
        progress_(amount, total);
}

void HttpLoadDataPromiseListener::onDataReady(const Value& data) {
    promise_->resolve(data);
}

}  // namespace kestrel
