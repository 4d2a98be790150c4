#include "match3/service/facebook/FacebookPageAnswers.h"

#include "error/Error.h"
#include "match3/service/facebook/FacebookOwnProfile.h"

namespace match3 {

using kestrel::Value;

std::string FacebookPageAnswers::Text(const kestrel::Record& record, const char* key) {
    const Value* v = record.find(key);
    return v && v->isString() ? v->asString() : std::string();
}

std::shared_ptr<FacebookOwnProfile> FacebookPageAnswers::Profile(const Value& answer,
                                                                 const std::string& call) {
    if (answer.isNullish())
        return nullptr;
    if (!answer.isRecord())
        throw kestrel::Error(call + ": the answer is no object");
    const kestrel::Record& record = *answer.asRecord();
    auto profile = std::make_shared<FacebookOwnProfile>(
        Text(record, "uid"), Text(record, "access_token"), Text(record, "name"));
    const Value* permissions = record.find("permissions");
    if (permissions && permissions->isRecord())
        for (const auto& [name, status] : *permissions->asRecord())
            profile->permissions.set(
                name, FacebookPermissionStatus::Get(status.isString() ? status.asString() : ""));
    return profile;
}

std::vector<std::string> FacebookPageAnswers::Ids(const Value& answer, const std::string& call) {
    std::vector<std::string> ids;
    if (answer.isNullish())
        return ids;
    if (!answer.isArray())
        throw kestrel::Error(call + ": the answer is no list");
    const kestrel::ValueArray& list = *answer.asArray();
    ids.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].isString())
            throw kestrel::Error(call + ": entry " + std::to_string(i) + " is no text");
        ids.push_back(list[i].asString());
    }
    return ids;
}

}  // namespace match3
