/*
 * Turns the native update answer into a checked UpdateInfo. Parse reads each field through the
 * helpers, which separate a missing field, given its default, from one of the wrong kind, which
 * raises an error.
 */
#include "ane/IAndroidSupport.h"

#include <cmath>
#include <limits>

#include "error/Error.h"

namespace kestrel {

namespace {

// The field's value, or null when the answer lacks it (JSON null counts as missing).
const Value* UpdateField(const Record& answer, const char* name) {
    const Value* value = answer.find(name);
    // Points into the answer record, so it is valid only while that record is alive and unchanged.
    return value && !value->isNull() ? value : nullptr;
}

bool UpdateFlag(const Record& answer, const char* name) {
    const Value* value = UpdateField(answer, name);
    if (!value)
        return false;
    if (!value->isBool())
        throw Error(std::string("update information: \"") + name + "\" is not a flag");
    return value->asBool();
}

int32_t UpdateWhole(const Record& answer, const char* name) {
    const Value* value = UpdateField(answer, name);
    if (!value)
        return 0;
    // The kind is tested before the number is read. 7.0 passes and 7.5 fails the trunc test, as
    // does NaN, which never equals itself; 2147483648 and infinity fail the range test. The cast
    // below relies on this, since converting an out-of-range floating value to int32_t is
    // undefined.
    if (!value->isNumber() || std::trunc(value->asNumber()) != value->asNumber() ||
        value->asNumber() < std::numeric_limits<int32_t>::min() ||
        value->asNumber() > std::numeric_limits<int32_t>::max())
        throw Error(std::string("update information: \"") + name +
                    "\" is not a 32-bit whole number");
    return static_cast<int32_t>(value->asNumber());
}

}  // namespace

std::shared_ptr<UpdateInfo> UpdateInfo::Parse(const Value& data) {
    if (!data.isRecord())
        throw Error("update information: the answer is not an object");
    const Record& record = *data.asRecord();
    auto info = std::make_shared<UpdateInfo>();
    if (const Value* availability = UpdateField(record, "update_available")) {
        if (!availability->isString())
            throw Error("update information: \"update_available\" is not a text");
        const std::string& text = availability->asString();
        // The comparison is by content, as text is a std::string. A new availability constant must
        // be added here too, or answers carrying it are refused.
        if (text != AVAILABILITY_NOT_AVAILABLE && text != AVAILABILITY_AVAILABLE &&
            text != AVAILABILITY_UNKNOWN && text != AVAILABILITY_IN_PROGRESS)
            throw Error("update information: unknown availability \"" + text + "\"");
        info->availability = text;
    }
    info->allowedFlexible = UpdateFlag(record, "flexible");
    info->allowedImmediate = UpdateFlag(record, "immediate");
    info->versionCode = UpdateWhole(record, "versionCode");
    info->priority = UpdateWhole(record, "priority");
    return info;
}

}  // namespace kestrel
