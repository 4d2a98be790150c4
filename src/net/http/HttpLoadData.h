#pragma once
// One HTTP load of text or bytes, reported to a listener: progress while the body arrives,
// then exactly one outcome (data, or an error) followed by onCompleted with "ok", "error" or
// "cancelled". Only a response with a 2xx status is data. Any other status fails with
// "io_error" carrying `status` and `url` in its parameters (a 404 is the store's "not
// found"); a transfer that failed (no connection, a timeout, a scheme other than http or
// https, a redirect from https to http, an answer past the size limit of its kind: texts
// are the services' answers, bytes content files) fails with "io_error" carrying `kind`
// ("network", "timeout", "protocol", "too_large"), `reason` and `url`. A load the platform
// cannot start fails inside load() with "exception".
//
// A loader keeps itself alive while its load runs, so callers may drop it after load().

#include <functional>
#include <memory>
#include <string>

#include "data/Value.h"
#include "error/KestrelError.h"
#include "net/http/HttpRequest.h"
#include "promise/Promise.h"

namespace kestrel {

class IHttpLoadDataListener {
public:
    virtual ~IHttpLoadDataListener() = default;
    virtual void onCompleted(const std::string& status) = 0;
    // error: the KestrelError as a value ("io_error"), the exception ("exception"), or null
    // ("cancelled").
    virtual void onError(const std::string& code, const Value& error) = 0;
    virtual void onProgress(double amount, double total) = 0;
    // A text, or a byte buffer for the binary format.
    virtual void onDataReady(const Value& data) = 0;
};

class HttpLoadData : public platform::IHttpEvents,
                     public std::enable_shared_from_this<HttpLoadData> {
public:
    enum class Format { Text, Binary };

    static std::shared_ptr<HttpLoadData> Make(HttpRequest request,
                                              std::shared_ptr<IHttpLoadDataListener> listener,
                                              Format format = Format::Text);
    void load();
    // Without an outcome yet: reports "cancelled"; in every case stops the transfer.
    void cancel();
    void dispose() { cancel(); }

    // The HTTP status of a failed load's error, when it had a response; 0 otherwise.
    static int32_t StatusOf(const KestrelError& error);

    void onHttpProgress(int64_t loaded, int64_t total) override;
    void onHttpResponse(int32_t status, std::vector<uint8_t> body) override;
    void onHttpFailure(const std::string& kind, const std::string& text) override;

private:
    HttpLoadData(HttpRequest request, std::shared_ptr<IHttpLoadDataListener> listener,
                 Format format)
        : request_(std::move(request)), listener_(std::move(listener)), format_(format) {}
    // Reports the error and the completion once; later outcomes are silent.
    void fail(const std::string& code, const Value& error, const std::string& status);
    void finish();

    HttpRequest request_;
    std::shared_ptr<IHttpLoadDataListener> listener_;
    Format format_;
    std::string url_;
    bool completed_ = false;
    std::unique_ptr<platform::IHttpTransfer> transfer_;
    std::shared_ptr<HttpLoadData> self_;
};

// Turns a load into a promise: resolved with the data, rejected with a KestrelError of the
// error's code (the loader's own error, its parameters kept, when it has one).
class HttpLoadDataPromiseListener : public IHttpLoadDataListener {
public:
    HttpLoadDataPromiseListener();
    const PromisePtr& getPromise() const { return promise_; }
    void setProgressListener(std::function<void(double, double)> fn) { progress_ = std::move(fn); }

    void onCompleted(const std::string&) override {}
    void onError(const std::string& code, const Value& error) override;
    void onProgress(double amount, double total) override;
    void onDataReady(const Value& data) override;

private:
    PromisePtr promise_;
    std::function<void(double, double)> progress_;
};

}  // namespace kestrel
