/*
 * Supplies an indexed content store with its bytes over HTTP. Both the index and the files go
 * through LoadWithRetry, which gives the caller one promise while Attempt calls itself again after
 * each failure that may be retried. File bytes are checked against their hash inside each attempt;
 * the index has no hash and is taken as it arrives.
 */
#include "vfs/index/IndexHttpFS.h"

#include "log/Logger.h"
#include "net/http/HttpLoadData.h"
#include "utils/StringUtils.h"

namespace kestrel {

namespace {

// Errors of another type, or with another status, count as retryable.
bool IsNotFound(const Value& reason) {
    const auto* e = reason.errorAs<KestrelError>();
    return e && HttpLoadData::StatusOf(*e) == 404;
}

// One attempt of a load; on failure the next one after its wait, until the ladder ends.
// With a hash, the bytes of an attempt count only when their SHA-1 is that hash.
void Attempt(const std::string& url, const std::string& hash,
             const std::function<void(double, double)>& progress, size_t retries,
             const PromisePtr& result) {
    auto listener = std::make_shared<HttpLoadDataPromiseListener>();
    if (progress)
        listener->setProgressListener(progress);
    HttpLoadData::Make(HttpRequest::URL(url), listener, HttpLoadData::Format::Binary)->load();
    listener->getPromise()
        ->then([url, hash](const Value& data) {
            // A mismatch comes back as a rejected promise. Checking in a step of its own, ahead of
            // the handlers below, lets that rejection reach the same retry path as a failed
            // download.
            return hash.empty() ? data : IndexedContentFS::Verified(data, hash, url);
        })
        ->then(
            [result](const Value& data) {
                result->resolve(data);
                return Value();
            },
            [url, hash, progress, retries, result](const Value& reason) {
                Log.warning("httpfs", "Failed to load $(url): $(reason)",
                            Record{{"url", url}, {"reason", reason}});
                // `retries` is the number of waits already used. Values 0 to 4 pick a wait (2
                // picks 3 seconds); at 5, after the sixth attempt, the last reason goes to the
                // caller.
                if (IsNotFound(reason) || retries >= IndexHttpFS::RetryDelay.size()) {
                    result->reject(reason);
                    return Value();
                }
                Promise::WallClockDelay(IndexHttpFS::RetryDelay[retries])
                    ->then([url, hash, progress, retries, result](const Value&) {
                        Attempt(url, hash, progress, retries + 1, result);
                        return Value();
                    });
                return Value();
            });
}

PromisePtr LoadWithRetry(const std::string& url, const std::string& hash,
                         std::function<void(double, double)> progress) {
    // The one promise passed through all attempts; it settles on the first success or the final
    // failure.
    PromisePtr result = Promise::Create();
    result->suppress();
    Attempt(url, hash, progress, 0, result);
    return result;
}

class HttpContentSource : public IContentSource {
public:
    HttpContentSource(std::string baseUrl, std::string indexUrl)
        : baseUrl_(std::move(baseUrl)), indexUrl_(std::move(indexUrl)) {}

    PromisePtr loadIndex() override { return LoadWithRetry(indexUrl_, "", nullptr); }
    void parseIndex(const ByteArray& bytes, IndexMap& index, IndexDirectoryRecord& root) override {
        IndexFileParser::Parse(bytes, index, root);
    }
    // The file's total follows its latest attempt: each report adds what it moved since the
    // last report of any attempt, so a retry that starts over takes the count back.
    PromisePtr loadContent(const std::string& relativePath, const std::string& hash,
                           std::function<void(double)> addBytes) override {
        // Shared by every copy of the callback, so the count carries over between attempts.
        // Reports of 100 and 400 add 100 and 300; a retry that then reports 50 adds -350, leaving
        // 50.
        auto last = std::make_shared<double>(0);
        auto progress = [addBytes, last](double amount, double) {
            const double delta = amount - *last;
            *last = amount;
            addBytes(delta);
        };
        // addressOf gives a value for every path in this class, so the optional is read without a
        // test.
        return LoadWithRetry(*addressOf(relativePath), hash, progress);
    }
    std::optional<std::string> addressOf(const std::string& relativePath) override {
        return StringUtils::JoinWith(baseUrl_, "/", relativePath);
    }

private:
    std::string baseUrl_;
    std::string indexUrl_;
};

}  // namespace

IndexHttpFS::IndexHttpFS(std::string baseUrl, std::string indexUrl, bool cacheFileContents)
    : IndexedContentFS(std::make_unique<HttpContentSource>(std::move(baseUrl), std::move(indexUrl)),
                       cacheFileContents) {}

}  // namespace kestrel
