/*
 * Collects events for one upload, posts them as a form and settles a promise with the result. The
 * client adds events, then sends; the load reports back to this object, which resolves with the
 * number of events or rejects with a record of code and error. The events are borrowed from the
 * client's queue and must live until they are encoded.
 */
#include "analytics/AnalyticsEventBatch.h"

#include "analytics/AnalyticsAmplitude.h"
#include "error/Error.h"
#include "net/http/UrlBuilding.h"

namespace kestrel {

std::shared_ptr<AnalyticsEventBatch> AnalyticsEventBatch::Make(const AnalyticsAmplitude& client) {
    // Made under a shared pointer because send relies on shared_from_this.
    return std::shared_ptr<AnalyticsEventBatch>(new AnalyticsEventBatch(client));
}

void AnalyticsEventBatch::add(IAnalyticsData* event) {
    if (sent_)
        throw RangeError("analytics batch: cannot add an event once sent");
    if (events_.size() >= AnalyticsAmplitude::MaxEventsPerBatch)
        throw RangeError("analytics batch: at most " +
                         std::to_string(AnalyticsAmplitude::MaxEventsPerBatch) + " events");
    events_.push_back(event);
}

std::string AnalyticsEventBatch::body() const {
    std::string records = "[";
    for (size_t i = 0; i < events_.size(); ++i) {
        if (i > 0)
            records += ',';
        events_[i]->encode(client_, records);
    }
    records += ']';
    return "api_key=" + UrlBuilding::EscapeSegment(client_.getApiKey()) +
           "&event=" + UrlBuilding::EscapeSegment(records);
}

const PromisePtr& AnalyticsEventBatch::send() {
    // A second call gets the same promise and starts no second upload.
    if (sent_)
        return promise_;
    if (events_.empty())
        throw RangeError("analytics batch: nothing to send");
    const std::string address = client_.surroundings().apiBase + AnalyticsAmplitude::API_PATH;
    // Not followed: a redirect would carry the key to another address.
    HttpRequest request = HttpRequest::URL(address);
    request.withMethod(HttpMethod::POST)
        .withHeader("Content-Type", "application/x-www-form-urlencoded")
        .withData(std::string_view(body()))
        .withRedirects(false);
    sent_ = true;
    // Held here too: a load the platform refuses completes inside load().
    auto load = HttpLoadData::Make(std::move(request), shared_from_this());
    // Stored before load runs, so that onCompleted, if called inside it, leaves the member empty.
    load_ = load;
    load->load();
    return promise_;
}

void AnalyticsEventBatch::cancel() {
    // The copy keeps the load alive if cancelling leads to onCompleted, which empties load_.
    if (auto load = load_)
        load->cancel();
}

void AnalyticsEventBatch::onCompleted(const std::string&) {
    load_.reset();
}

void AnalyticsEventBatch::onError(const std::string& code, const Value& error) {
    promise_->reject(Record{{"code", code}, {"error", error}});
}

void AnalyticsEventBatch::onDataReady(const Value&) {
    promise_->resolve(static_cast<double>(events_.size()));
}

}  // namespace kestrel
