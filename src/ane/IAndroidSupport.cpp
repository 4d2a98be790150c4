#include "ane/IAndroidSupport.h"

#include <cmath>
#include <limits>

#include "error/Error.h"

namespace kestrel {

namespace {

const Value& Field(const Record& answer, const char* name) {
    const Value* value = answer.find(name);
    if (!value)
        throw Error(std::string("update information: missing \"") + name + "\"");
    return *value;
}

bool Flag(const Record& answer, const char* name) {
    const Value& value = Field(answer, name);
    if (!value.isBool())
        throw Error(std::string("update information: \"") + name + "\" is not a flag");
    return value.asBool();
}

int32_t Whole(const Record& answer, const char* name) {
    const Value& value = Field(answer, name);
    if (!value.isNumber() || std::trunc(value.asNumber()) != value.asNumber() ||
        value.asNumber() < std::numeric_limits<int32_t>::min() ||
        value.asNumber() > std::numeric_limits<int32_t>::max())
        throw Error(std::string("update information: \"") + name +
                    "\" is not a 32-bit whole number");
    return static_cast<int32_t>(value.asNumber());
}

}  // namespace

std::shared_ptr<UpdateInfo> UpdateInfo::Read(const Value& answer) {
    if (!answer.isRecord())
        throw Error("update information: the answer is not a record");
    const Record& record = *answer.asRecord();
    auto info = std::make_shared<UpdateInfo>();
    const Value& availability = Field(record, "availability");
    if (!availability.isString())
        throw Error("update information: \"availability\" is not a text");
    info->availability = availability.asString();
    if (info->availability != "not_available" && info->availability != "available" &&
        info->availability != "unknown" && info->availability != "in_progress")
        throw Error("update information: unknown availability \"" + info->availability + "\"");
    info->allowedFlexible = Flag(record, "allowedFlexible");
    info->allowedImmediate = Flag(record, "allowedImmediate");
    info->versionCode = Whole(record, "versionCode");
    info->priority = Whole(record, "priority");
    return info;
}

}  // namespace kestrel
