#pragma once
// The Amplitude client of the application builds, an analytics sink. It samples users by a
// hash of their id (a user who is out has every event dropped; a payer is always in), keeps
// recorded events in an in-memory queue and uploads them to the service's "/httpapi" as form
// posts of at most MaxEventsPerBatch events, one batch at a time, each after a timer of
// retryDelay seconds: 1 s for fresh events, then 3, 10, 20, 60 and 300 s after 1 to 5 or more
// failures in a row. A success sets the ladder back to its start.
//
// An upload answered 429, with a 5xx status, or that failed on the way is retried on the
// ladder with the same events. One refused with another 4xx status would be refused again
// every time and hold the queue for ever, so its events are dropped with a warning naming the
// status.
//
// User properties are copy on write: a recorded event keeps the property record current at
// recording, and the next change first replaces the client's record by a copy.
//
// The analytics device id lives in the local record "persistent" (path "/", key
// "device_id"), made once from 64 random bytes. The API key is never written to the log.
//
// Not here yet: the host session makes the client, fills its surroundings (the skin, the
// store, the runtime's texts) and adds it to the fan-out; on Android it hands in the
// advertising id (setADID) when the Android support answers.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analytics/IAnalytics.h"
#include "analytics/IAnalyticsData.h"
#include "app/BuildID.h"
#include "app/Session.h"
#include "platform/Platform.h"

namespace kestrel {

class AnalyticsEventBatch;

class AnalyticsAmplitude final : public IAnalytics {
public:
    static constexpr size_t TruncateQueueLength = 1000;
    static constexpr size_t TruncateElementsCount = 200;
    static constexpr size_t MaxEventsPerBatch = 10;
    static constexpr std::array<int, 6> retryDelay = {1, 3, 10, 20, 60, 300};
    // The value of each hexadecimal digit in either case; -1 for every other byte.
    static const std::array<int8_t, 256> DigitValue;

    static constexpr const char* RECORD_NAME = "persistent";
    static constexpr const char* LOCAL_PATH = "/";
    static constexpr const char* DEVICE_ID_KEY = "device_id";
    static constexpr const char* API_PATH = "/httpapi";

    // What the upload records say about the host; device-information events carry it.
    struct Surroundings {
        // The service's address (scheme and host, no trailing "/"); uploads go to its
        // API_PATH.
        std::string apiBase;
        std::string appVersion = BuildID::ID;
        // "Android" on Android, else the platform kind ("ios", "desktop", "web", "unknown").
        std::string platform;
        std::string osName;
        std::string manufacturer;
        std::string language;
        // The host skin id.
        std::string skin;
        // Android only: the store's partner name (PartnerOf the embedder).
        std::optional<std::string> partner;
        // Android only: the native debug bridge, told every new user id.
        std::function<void(const std::optional<std::string>&)> debugBridge;
    };

    // The partner name of an Android store: "GooglePlay" for the embedder googleplay, "MI"
    // for mi, the embedder id for any other.
    static std::string PartnerOf(const std::string& embedder);

    // rate: the share of users sampled in, in percent. Reads or makes the device id and
    // listens to the session tracker for the session id.
    AnalyticsAmplitude(double rate, Surroundings surroundings);
    ~AnalyticsAmplitude() override;
    AnalyticsAmplitude(const AnalyticsAmplitude&) = delete;
    AnalyticsAmplitude& operator=(const AnalyticsAmplitude&) = delete;

    // Stores the API key (refused when empty). Events recorded before wait for it.
    void initialize(const std::string& apiKey);
    // The advertising id, once the platform tells it; an empty one is not sent.
    void setADID(std::string adid) { adid_ = std::move(adid); }

    const std::string& getDeviceID() const { return deviceID_; }
    const std::optional<std::string>& getADID() const { return adid_; }
    const std::string& getApiKey() const { return apiKey_; }
    const Surroundings& surroundings() const { return surroundings_; }

    // Logs the event (trace, sender "analytics") and records it (see the class comment).
    void send(const std::string& eventId, const Value& props) override;
    // Nothing happens for the value already stored (records and lists by identity). Raises
    // "cannot slice '<class>'" for a value that is not plain data, which is not stored.
    void updateUser(const std::string& key, const Value& value) override;
    // The user is out until the sampling lets them in; then "$identify" is sent with device
    // information.
    void resetUser(const std::optional<std::string>& uid, const Record& data) override;
    std::shared_ptr<Record> getProperties() override { return userProps_; }

    // Whether a user of this id is sampled in at this client's rate: the SHA-1 digest of the
    // id's UTF-8 bytes, read digit by digit as v = (v * 16 + d) mod 1,000,000, is in when
    // v / 1,000,000 is at most the rate.
    bool testFilter(const std::string& uid) const;

    double filterRate() const { return filterRate_; }
    double sessionId() const { return sessionId_; }
    const std::optional<std::string>& userId() const { return userId_; }
    bool userFiltered() const { return userFiltered_; }
    bool sendRequested() const { return sendRequested_; }
    bool sending() const { return sending_; }
    int32_t retry() const { return retry_; }
    size_t queueLength() const { return queue_.size(); }
    // The queued entry at a position, oldest first.
    const IAnalyticsData& queued(size_t index) const { return *queue_.at(index); }

private:
    void record(const std::string& eventId, const Value& props);
    void updateFilter();
    void requestSend();
    void onTimer();
    void onSent(size_t count);
    void onFailed(size_t count, const Value& reason);
    // Disposes the first count entries of the queue.
    void drop(size_t count);

    std::string apiKey_;
    double sessionId_;
    double filterRate_;
    std::optional<std::string> userId_;
    std::shared_ptr<Record> userProps_ = std::make_shared<Record>();
    bool userPropsUsed_ = false;
    bool userFiltered_ = true;
    bool sendRequested_ = false;
    bool sending_ = false;
    std::string deviceID_;
    std::optional<std::string> adid_;
    int32_t retry_ = 0;
    std::deque<IAnalyticsData*> queue_;

    Surroundings surroundings_;
    platform::TimerId timer_ = 0;
    std::shared_ptr<AnalyticsEventBatch> batch_;
    Session::Listener sessionListener_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kestrel
