#include "analytics/AnalyticsEvent.h"

#include <cmath>

#include "analytics/AnalyticsAmplitude.h"
#include "data/JsonText.h"
#include "data/NumberText.h"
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

// A deep copy of the properties: the top level in one allocation (a plain copy of its
// entries), then each list or record inside copied on its own, which also refuses what is
// not plain data.
Record TopCopy(const Record& props) {
    Record copy = props;
    for (auto& entry : copy) {
        Value& value = entry.second;
        if (!value.isNullish() && !value.isBool() && !value.isNumber() && !value.isString())
            value = ObjectUtil::Slice(value);
    }
    return copy;
}

// The keys every record has before the revenue's entries; a revenue entry of one of these
// names, or of a device-information key, replaces it in place.
bool IsRecordKey(std::string_view key) {
    static constexpr std::string_view keys[] = {"event_id",
                                                "device_id",
                                                "user_id",
                                                "event_type",
                                                "time",
                                                "event_properties",
                                                "user_properties",
                                                "adid",
                                                "session_id",
                                                "app_version",
                                                "platform",
                                                "os_name",
                                                "device_manufacturer",
                                                "language",
                                                "ip"};
    for (std::string_view k : keys)
        if (k == key)
            return true;
    return false;
}

void AppendJson(std::string& out, const Value& value) {
    out += JsonText::compact(value);
}

}  // namespace

AnalyticsEvent* AnalyticsEvent::Make(double session_id, std::optional<std::string> uid,
                                     std::string eventId, const Value& props,
                                     std::shared_ptr<const Record> user_props) {
    if (!props.isNullish() && !props.isRecord())
        throw TypeError("analytics event '" + eventId +
                        "': properties must be a record or null, not " + props.typeName());
    // Copied before anything is taken, so a refused copy leaves nothing behind.
    Record copy = props.isRecord() ? TopCopy(*props.asRecord()) : Record();
    AnalyticsEvent* e = FreeList<AnalyticsEvent>::Shared().Take();
    e->uid = std::move(uid);
    e->event = std::move(eventId);
    e->props = std::move(copy);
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
    const Value* revenue = props.find(kRevenue);
    const Record* lifted = revenue && revenue->isRecord() ? revenue->asRecord().get() : nullptr;
    bool clash = false;
    if (lifted)
        for (const auto& entry : *lifted)
            clash = clash || IsRecordKey(entry.first);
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

    if (!clash) {
        // Written key by key in the record's order: the common case builds no record.
        out += "{\"event_id\":";
        NumberText::append(out, static_cast<double>(event_id));
        out += ",\"device_id\":";
        JsonText::appendQuoted(out, client.getDeviceID());
        out += ",\"user_id\":";
        if (uid)
            JsonText::appendQuoted(out, *uid);
        else
            out += "null";
        out += ",\"event_type\":";
        JsonText::appendQuoted(out, event);
        out += ",\"time\":";
        AppendJson(out, timestamp);
        out += ",\"event_properties\":";
        AppendJson(out, EventProperties(props));
        out += ",\"user_properties\":";
        AppendJson(out, View(user));
        if (const auto& adid = client.getADID(); adid && !adid->empty()) {
            out += ",\"adid\":";
            JsonText::appendQuoted(out, *adid);
        }
        if (!std::isnan(session_id)) {
            out += ",\"session_id\":";
            AppendJson(out, session_id);
        }
        if (lifted)
            for (const auto& [key, value] : *lifted) {
                out += ',';
                JsonText::appendQuoted(out, key);
                out += ':';
                AppendJson(out, value);
            }
        if (attachDeviceInfo) {
            const std::pair<const char*, const std::string*> texts[] = {
                {"app_version", &host.appVersion},
                {"platform", &host.platform},
                {"os_name", &host.osName},
                {"device_manufacturer", &host.manufacturer},
                {"language", &host.language}};
            for (const auto& [key, text] : texts) {
                out += ",\"";
                out += key;
                out += "\":";
                JsonText::appendQuoted(out, *text);
            }
            out += ",\"ip\":\"$remote\"";
        }
        out += '}';
        return;
    }

    // A revenue entry named like a key of the record takes that key's place.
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
    for (const auto& [key, value] : *lifted)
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
