#include "analytics/AnalyticsEvent.h"

#include <cmath>

#include "analytics/AnalyticsAmplitude.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "platform/WallClock.h"
#include "utils/FreeList.h"
#include "utils/ObjectUtil.h"

namespace kestrel {
namespace {

uint32_t& Counter() {
    static uint32_t next = 0;
    return next;
}

constexpr std::string_view kDeviceInfo = "with_device_info";
constexpr std::string_view kRevenue = "revenue";

// A value that refers to a record it does not own, for the JSON writer, which only reads it:
// the record is written where it is, not copied.
Value View(const Record& record) {
    return Value(std::shared_ptr<Record>(std::shared_ptr<void>(), const_cast<Record*>(&record)));
}

// The record's entries without with_device_info and revenue; the record itself when it holds
// neither, which is the common case and costs no copy.
Value EventProperties(const Record& props) {
    if (!props.has(kDeviceInfo) && !props.has(kRevenue))
        return View(props);
    Record out;
    for (const auto& [key, value] : props)
        if (key != kDeviceInfo && key != kRevenue)
            out.append(key, value);
    return Value(std::move(out));
}

}  // namespace

AnalyticsEvent* AnalyticsEvent::Make(double session_id, std::optional<std::string> uid,
                                     std::string eventId, const Value& props,
                                     std::shared_ptr<const Record> user_props) {
    if (!props.isNullish() && !props.isRecord())
        throw TypeError("analytics event '" + eventId +
                        "': properties must be a record or null, not " + props.typeName());
    // Copied before anything is taken, so a refused copy leaves nothing behind.
    Value copy = props.isRecord() ? ObjectUtil::Slice(props) : Value();
    AnalyticsEvent* e = FreeList<AnalyticsEvent>::Shared().Take();
    e->uid = std::move(uid);
    e->event = std::move(eventId);
    if (copy.isRecord())
        e->props = std::move(*copy.asRecord());
    else
        e->props = Record();
    e->user_props_set = std::move(user_props);
    e->timestamp = static_cast<double>(platform::WallClock::current().epochMs());
    e->session_id = session_id;
    e->event_id = Counter()++;
    const Value* info = e->props.find(kDeviceInfo);
    e->attachDeviceInfo = info && info->isBool() && info->asBool();
    if (e->attachDeviceInfo)
        e->props.remove(kDeviceInfo);
    return e;
}

void AnalyticsEvent::dispose() {
    uid.reset();
    props = Record();
    user_props_set.reset();
    FreeList<AnalyticsEvent>::Shared().Give(this);
}

uint32_t AnalyticsEvent::NextEventId() {
    return Counter();
}

void AnalyticsEvent::ResetCounterForTesting() {
    Counter() = 0;
}

std::string AnalyticsEvent::encode(const AnalyticsAmplitude& client) const {
    std::string out;
    encode(client, out);
    return out;
}

void AnalyticsEvent::encode(const AnalyticsAmplitude& client, std::string& out) const {
    const AnalyticsAmplitude::Surroundings& host = client.surroundings();
    static const std::shared_ptr<const Record> kNone = std::make_shared<const Record>();
    const std::shared_ptr<const Record>& set = user_props_set ? user_props_set : kNone;

    Record user;
    if (attachDeviceInfo) {
        Record withSkin = *set;
        withSkin.set("skin", host.skin);
        user.append("$set", Value(std::move(withSkin)));
        Record once{{"skin_install", host.skin}};
        if (host.partner) {
            once.append("partner", *host.partner);
            once.append("partner_install", *host.partner);
        }
        user.append("$setOnce", Value(std::move(once)));
    } else {
        // The shared record goes in as it is: encoding copies no user property.
        user.append("$set", View(*set));
    }

    Record r;
    r.append("event_id", Value(event_id));
    r.append("device_id", client.getDeviceID());
    r.append("user_id", uid ? Value(*uid) : Value(nullptr));
    r.append("event_type", event);
    r.append("time", timestamp);
    r.append("event_properties", EventProperties(props));
    r.append("user_properties", Value(std::move(user)));
    if (const auto& adid = client.getADID(); adid && !adid->empty())
        r.append("adid", *adid);
    if (!std::isnan(session_id))
        r.append("session_id", session_id);
    // The revenue's entries stand beside the others; one of the same name replaces it in place.
    if (const Value* revenue = props.find(kRevenue); revenue && revenue->isRecord())
        for (const auto& [key, value] : *revenue->asRecord())
            r.set(key, value);
    if (attachDeviceInfo) {
        r.set("app_version", host.appVersion);
        r.set("platform", host.platform);
        r.set("os_name", host.osName);
        r.set("device_manufacturer", host.manufacturer);
        r.set("language", host.language);
        r.set("ip", "$remote");
    }
    out += JsonText::compact(View(r));
}

}  // namespace kestrel
