/*
 * Queues recorded events and uploads them in batches, driven by one timer. An event that passes
 * the developer and sampling checks joins the back of the queue and asks for a send; the timer
 * then hands the oldest ones to a batch, and both success and failure ask for the next send. The
 * queue owns its events until they are dropped, while a batch only borrows them. sendRequested_
 * and sending_ together keep at most one timer or upload going.
 */
#include "analytics/AnalyticsAmplitude.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "analytics/AnalyticsEvent.h"
#include "analytics/AnalyticsEventBatch.h"
#include "config/DeveloperData.h"
#include "crypto/SHA1.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "net/http/HttpLoadData.h"
#include "platform/LocalRecords.h"
#include "serialize/JsonParser.h"
#include "utils/ObjectUtil.h"

namespace kestrel {
namespace {

constexpr const char* kSender = "analytics";

// The device id stored in the record, or a new one stored there at once (a write of the local
// records is their flush).
std::string LoadOrMakeDeviceID() {
    using platform::LocalRecords;
    LocalRecords& records = LocalRecords::current();
    LocalRecords::Entries entries =
        records.read(AnalyticsAmplitude::RECORD_NAME, AnalyticsAmplitude::LOCAL_PATH);
    for (const auto& [key, text] : entries) {
        if (key != AnalyticsAmplitude::DEVICE_ID_KEY)
            continue;
        try {
            Value stored = JsonParser::parse(text);
            if (stored.isString() && !stored.asString().empty())
                return stored.asString();
        } catch (const Error&) {
            // A damaged value is replaced like a missing one.
        }
    }
    const std::string id = SHA1::hexDigest(platform::Platform::random().secureBytes(64));
    // The old entry goes first, so a damaged value does not stay beside the new one; the record's
    // other entries are written back as they were.
    std::erase_if(entries, [](const auto& entry) {
        return entry.first == AnalyticsAmplitude::DEVICE_ID_KEY;
    });
    entries.emplace_back(AnalyticsAmplitude::DEVICE_ID_KEY, JsonText::compact(Value(id)));
    records.write(AnalyticsAmplitude::RECORD_NAME, AnalyticsAmplitude::LOCAL_PATH, entries);
    return id;
}

// A property as an integer, as the script side converts it: numbers truncated, numeric texts
// read, true as 1; anything else (and NaN) is 0.
double IntegerOf(const Value* value) {
    if (!value)
        return 0;
    double n = 0;
    if (value->isNumber()) {
        n = value->asNumber();
    } else if (value->isBool()) {
        n = value->asBool() ? 1 : 0;
    } else if (value->isString()) {
        const std::string& text = value->asString();
        char* end = nullptr;
        n = std::strtod(text.c_str(), &end);
        // Trailing blanks are allowed, other trailing text is not: "12.9 " ends as 12, "12px" as
        // 0.
        while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r'))
            ++end;
        if (text.empty() || !end || *end != '\0')
            n = 0;
    }
    return std::isfinite(n) ? std::trunc(n) : 0;
}

bool FlagOn(const char* name) {
    std::optional<Value> v = DeveloperData::Instance().read(name);
    return v && v->isBool() && v->asBool();
}

// Developers' own events stay out of the analytics unless they force them in; release builds
// have no developer flags.
bool DeveloperDrops() {
    if (!DeveloperData::DeveloperBuild)
        return false;
    return FlagOn("developer") && !FlagOn("force-analytics");
}

// The HTTP status a failed upload was answered with; 0 when the load failed on the way.
int32_t StatusOf(const Value& reason) {
    if (!reason.isRecord())
        return 0;
    const Value* error = reason.asRecord()->find("error");
    const auto* own = error ? error->errorAs<KestrelError>() : nullptr;
    return own ? HttpLoadData::StatusOf(*own) : 0;
}

}  // namespace

const std::array<int8_t, 256> AnalyticsAmplitude::DigitValue = [] {
    std::array<int8_t, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 10; ++i)
        table['0' + i] = static_cast<int8_t>(i);
    for (int i = 0; i < 6; ++i) {
        table['a' + i] = static_cast<int8_t>(10 + i);
        table['A' + i] = static_cast<int8_t>(10 + i);
    }
    return table;
}();

// The session id starts as NaN, which events leave out when encoded, until the tracker reports
// one. A rate of 25 becomes 0.25.
AnalyticsAmplitude::AnalyticsAmplitude(double rate, Surroundings surroundings)
    : sessionId_(std::numeric_limits<double>::quiet_NaN()),
      filterRate_(rate / 100),
      surroundings_(std::move(surroundings)) {
    // Checked on the member, since the parameter has been moved from, and before the listener is
    // added, so a throw leaves nothing registered.
    if (surroundings_.apiBase.empty())
        throw Error("amplitude client: the service address is empty");
    deviceID_ = LoadOrMakeDeviceID();
    std::weak_ptr<bool> alive = alive_;
    sessionListener_ = Session::MakeListener([this, alive](int64_t id) {
        if (!alive.expired())
            sessionId_ = static_cast<double>(id);
    });
    Session::Instance().addListener(sessionListener_);
}

AnalyticsAmplitude::~AnalyticsAmplitude() {
    *alive_ = false;
    // The flag is already false here, so a promise settled by the cancel below does not reach a
    // client being destroyed. The batch goes before the queue because it points to queued events.
    Session::Instance().removeListener(sessionListener_);
    if (timer_)
        platform::Platform::timers().clearTimeout(timer_);
    if (batch_)
        batch_->cancel();
    batch_.reset();
    drop(queue_.size());
}

std::string AnalyticsAmplitude::PartnerOf(const std::string& embedder) {
    if (embedder == "googleplay")
        return "GooglePlay";
    if (embedder == "mi")
        return "MI";
    return embedder;
}

void AnalyticsAmplitude::initialize(const std::string& apiKey) {
    if (apiKey.empty())
        throw Error("amplitude client: the API key is empty");
    apiKey_ = apiKey;
    requestSend();
}

bool AnalyticsAmplitude::testFilter(const std::string& uid) const {
    const std::string hex = SHA1::hexDigest(uid);
    // The remainder stays below 1,000,000, so a step reaches at most 15,999,999 and fits in 32
    // bits. At a rate of 25, a final v of 250,000 is in and 250,001 is out.
    uint32_t v = 0;
    for (char c : hex)
        v = (v * 16 + static_cast<uint32_t>(DigitValue[static_cast<unsigned char>(c)])) % 1000000;
    return !(static_cast<double>(v) / 1000000 > filterRate_);
}

// Can only let a user in: they then stay in until resetUser, even if pay_count falls back to 0.
// Without an id only a payer gets in.
void AnalyticsAmplitude::updateFilter() {
    if (!userFiltered_)
        return;
    if (IntegerOf(userProps_->find("pay_count")) > 0)
        userFiltered_ = false;
    else
        userFiltered_ = !userId_ || !testFilter(*userId_);
}

void AnalyticsAmplitude::send(const std::string& eventId, const Value& props) {
    if (Log.willAccept(LogLevel::TRACE))
        Log.trace(kSender, "Recorded $(id) with props $(props)",
                  Record{{"id", eventId}, {"props", JsonText::compact(props)}});
    record(eventId, props);
}

void AnalyticsAmplitude::record(const std::string& eventId, const Value& props) {
    if (DeveloperDrops())
        return;
    if (userFiltered_)
        return;
    queue_.push_back(AnalyticsEvent::Make(sessionId_, userId_, eventId, props, userProps_));
    userPropsUsed_ = true;
    requestSend();
}

void AnalyticsAmplitude::updateUser(const std::string& key, const Value& value) {
    if (const Value* stored = userProps_->find(key); stored && *stored == value)
        return;
    // Copied first: a value that cannot be copied changes nothing.
    Value copy = ObjectUtil::Slice(value);
    // Only the first change after an event pays for a copy; later ones write to the same record
    // until another event is recorded.
    if (userPropsUsed_) {
        userProps_ = std::make_shared<Record>(*ObjectUtil::Slice(Value(userProps_)).asRecord());
        userPropsUsed_ = false;
    }
    userProps_->set(key, std::move(copy));
    updateFilter();
}

void AnalyticsAmplitude::resetUser(const std::optional<std::string>& uid, const Record& data) {
    Log.info(kSender, "Current user id = $(uid)",
             Record{{"uid", uid ? Value(*uid) : Value(nullptr)}});
    // Built aside first: if a value cannot be copied, the previous user and properties stay whole.
    auto props = std::make_shared<Record>();
    for (const auto& [key, value] : data)
        props->append(key, ObjectUtil::Slice(value));
    userId_ = uid;
    userProps_ = std::move(props);
    userPropsUsed_ = false;
    // updateFilter does nothing for a user who is in, so the new one has to start out.
    userFiltered_ = true;
    updateFilter();
    if (surroundings_.debugBridge)
        surroundings_.debugBridge(uid);
    // Comes last, so that it carries the new id and properties and meets the new filter; for a
    // sampled-out user it is dropped like other events.
    send("$identify", Record{{"with_device_info", true}});
}

void AnalyticsAmplitude::requestSend() {
    // While an upload runs, its outcome asks again. The sending_ check also keeps the truncation
    // below away from events that a running batch points to.
    if (sendRequested_ || sending_ || queue_.empty())
        return;
    // A queue of 1001 loses its 200 oldest events and keeps 801. The length is tested only when a
    // timer is about to be set, so it can pass the limit in between.
    if (queue_.size() > TruncateQueueLength)
        drop(TruncateElementsCount);
    sendRequested_ = true;
    // retry_ keeps counting past the table: 2 gives 10 s, 5 and above give 300 s.
    const int seconds = retryDelay[static_cast<size_t>(std::min<int32_t>(5, retry_))];
    std::weak_ptr<bool> alive = alive_;
    timer_ = platform::Platform::timers().setTimeout(int64_t{seconds} * 1000, [this, alive] {
        if (!alive.expired() && *alive.lock())
            onTimer();
    });
}

void AnalyticsAmplitude::onTimer() {
    timer_ = 0;
    sendRequested_ = false;
    // Without a key the events wait; initialize requests the send again.
    if (queue_.empty() || apiKey_.empty())
        return;
    auto batch = AnalyticsEventBatch::Make(*this);
    const size_t count = std::min(queue_.size(), MaxEventsPerBatch);
    // The events stay queued until the answer; new ones join at the back, so the first count
    // entries are still this batch's when it comes.
    for (size_t i = 0; i < count; ++i)
        batch->add(queue_[i]);
    // Both are set before the send, so that the outcome handlers clear them afterwards and not too
    // early.
    batch_ = batch;
    sending_ = true;
    std::weak_ptr<bool> alive = alive_;
    batch->send()->then(
        [this, alive](const Value& sent) {
            if (!alive.expired() && *alive.lock())
                onSent(static_cast<size_t>(sent.asNumber()));
            return Value();
        },
        [this, alive, count](const Value& reason) {
            if (!alive.expired() && *alive.lock())
                onFailed(count, reason);
            return Value();
        });
}

void AnalyticsAmplitude::onSent(size_t count) {
    Log.trace(kSender, "Successfully sent $(count) events",
              Record{{"count", Value(double(count))}});
    // Without failures or new events, 25 queued events go out as 10, 10 and 5, each batch after
    // its own timer.
    drop(std::min(count, queue_.size()));
    batch_.reset();
    sending_ = false;
    retry_ = 0;
    requestSend();
}

void AnalyticsAmplitude::onFailed(size_t count, const Value& reason) {
    batch_.reset();
    sending_ = false;
    const int32_t status = StatusOf(reason);
    // A 404 drops the batch; 429, 503 and 0 keep it for the next try.
    if (status >= 400 && status <= 499 && status != 429) {
        Log.warning(
            kSender,
            "Analytics batch of $(count) events refused with HTTP status $(status) and dropped",
            Record{{"status", status}, {"count", Value(double(count))}});
        drop(std::min(count, queue_.size()));
        retry_ = 0;
    } else {
        Log.warning(kSender, "Analytics send failed: $(reason)",
                    Record{{"reason", JsonText::compact(reason)}});
        ++retry_;
    }
    requestSend();
}

void AnalyticsAmplitude::drop(size_t count) {
    for (size_t i = 0; i < count && !queue_.empty(); ++i) {
        queue_.front()->dispose();
        queue_.pop_front();
    }
}

}  // namespace kestrel
