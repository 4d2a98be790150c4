#pragma once
// One upload of the Amplitude client: at most MaxEventsPerBatch queued events, encoded into
// one JSON array and posted as a form of two fields, api_key and event. It is the listener of
// its own HTTP load, and its promise resolves with the number of its events once the service
// accepted them (a 2xx answer; the body is not read). Otherwise it rejects with a record of
// the load's code and error; an answer's status is in the error's parameters.
//
// The batch does not own its events: they stay in the client's queue until the outcome.

#include <memory>
#include <string>
#include <vector>

#include "analytics/IAnalyticsData.h"
#include "net/http/HttpLoadData.h"
#include "promise/Promise.h"

namespace kestrel {

class AnalyticsAmplitude;

class AnalyticsEventBatch final : public IHttpLoadDataListener,
                                  public std::enable_shared_from_this<AnalyticsEventBatch> {
public:
    static std::shared_ptr<AnalyticsEventBatch> Make(const AnalyticsAmplitude& client);

    // Raises a RangeError past MaxEventsPerBatch events, or once sent.
    void add(IAnalyticsData* event);
    size_t size() const { return events_.size(); }
    // The form body: "api_key=" and the key, "&event=" and the JSON array of the records,
    // each escaped as RFC 3986 UTF-8 (every byte outside letters, digits and "-._~" as %XX).
    std::string body() const;
    // Starts the upload once (a batch of no events is refused); later calls give the same
    // promise.
    const PromisePtr& send();
    // Stops the upload; the promise rejects with "cancelled".
    void cancel();

    void onCompleted(const std::string& status) override;
    void onError(const std::string& code, const Value& error) override;
    void onProgress(double, double) override {}
    void onDataReady(const Value& data) override;

private:
    explicit AnalyticsEventBatch(const AnalyticsAmplitude& client) : client_(client) {}

    const AnalyticsAmplitude& client_;
    std::vector<IAnalyticsData*> events_;
    PromisePtr promise_ = Promise::Create();
    std::shared_ptr<HttpLoadData> load_;
    bool sent_ = false;
};

}  // namespace kestrel
