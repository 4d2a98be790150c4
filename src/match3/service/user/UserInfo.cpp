/*
 * Converts the list of linked identities between its record form and provider objects, and
 * searches it. Parsing walks the "providers" array and hands each record to the reader whose table
 * row matches its "type"; an entry that yields no provider is dropped and the rest are kept.
 * Lookups scan the same vector in order, picking the network by dynamic_cast and the application
 * through an AppOf overload. Writing asks the providers for their own records and keeps their
 * order.
 */
#include "match3/service/user/UserInfo.h"

#include "log/Logger.h"
#include "match3/service/user/UserProviderFacebook.h"
#include "match3/service/user/UserProviderGamePush.h"
#include "match3/service/user/UserProviderGoogle.h"
#include "match3/service/user/UserProviderMY.h"
#include "match3/service/user/UserProviderOK.h"
#include "match3/service/user/UserProviderVK.h"
#include "match3/service/user/UserProviderY8.h"
#include "match3/service/user/UserProviderYandex.h"
#include "match3/service/yandex/YandexAppInfo.h"

namespace match3 {

namespace {

// A text value of the record; anything else (absent, null, a number) is none.
std::optional<std::string> Text(const kestrel::Record& record, const char* key) {
    // The pointer is null when the key is absent, so it is tested before the type.
    const kestrel::Value* value = record.find(key);
    if (value && value->isString())
        return value->asString();
    // Callers can tell "no text" from an empty text, which YandexProvider passes on for its
    // optional ids.
    return std::nullopt;
}

// For ids that a provider holds as a plain string: a missing or non-text value becomes an empty
// one instead of rejecting the record.
std::string TextOrEmpty(const kestrel::Record& record, const char* key) {
    return Text(record, key).value_or(std::string());
}

// Serves the provider types that publish uidKey and appKey in RecordKeys. Both constructor
// arguments are strings, so swapping user id and application id would still compile.
template <class T>
std::shared_ptr<const UserProvider> AppProvider(const kestrel::Record& record) {
    return std::make_shared<T>(TextOrEmpty(record, T::RecordKeys.uidKey),
                               TextOrEmpty(record, T::RecordKeys.appKey));
}

// An empty application id counts as missing. The configured application then stands in for it, and
// without one the entry is given up.
std::shared_ptr<const UserProvider> YandexProvider(const kestrel::Record& record) {
    std::optional<std::string> appId = Text(record, "app_id");
    if (!appId || appId->empty()) {
        const YandexAppInfo* current = YandexAppInfo::Instance();
        if (!current) {
            kestrel::Log.warning("auth", "Yandex provider missing app id, skipping");
            return nullptr;
        }
        kestrel::Log.warning("auth", "Yandex provider missing app id, assuming current");
        appId = current->app_id;
    }
    // The user id and unique id stay optional, so a record without them is still accepted and
    // their absence is preserved.
    return std::make_shared<UserProviderYandex>(*appId, Text(record, "user_id"),
                                                Text(record, "unique_id"));
}

std::shared_ptr<const UserProvider> GamePushProvider(const kestrel::Record& record) {
    return std::make_shared<UserProviderGamePush>(TextOrEmpty(record, "project_id"),
                                                  TextOrEmpty(record, "user_id"));
}

using ProviderReader = std::shared_ptr<const UserProvider> (*)(const kestrel::Record&);

// One network: the "type" text of its records and the function that builds its provider.
struct ProviderRow {
    const char* type;
    ProviderReader read;
};

// A new network needs a row here to be parsed, and an AppOf overload as well if its provider does
// not derive from UserProviderApp.
constexpr ProviderRow ProviderRows[] = {
    {UserProviderFacebook::RecordKeys.type, AppProvider<UserProviderFacebook>},
    {UserProviderVK::RecordKeys.type, AppProvider<UserProviderVK>},
    {UserProviderOK::RecordKeys.type, AppProvider<UserProviderOK>},
    {UserProviderMY::RecordKeys.type, AppProvider<UserProviderMY>},
    {UserProviderY8::RecordKeys.type, AppProvider<UserProviderY8>},
    {UserProviderGoogle::RecordKeys.type, AppProvider<UserProviderGoogle>},
    {"gamepush", GamePushProvider},
    {"yandex", YandexProvider},
};

// Null means "skip this entry"; it comes from an unknown type or from a reader that could not
// build a provider.
std::shared_ptr<const UserProvider> ParseProvider(const kestrel::Record& record) {
    const std::string type = TextOrEmpty(record, "type");
    for (const ProviderRow& row : ProviderRows)
        if (type == row.type)
            return row.read(record);
    kestrel::Log.warning("auth", "Unknown user provider $(provider)",
                         kestrel::Record{{"provider", type}});
    return nullptr;
}

// The overload is chosen at compile time from the type given to find, which hides that the
// networks name their application field differently.
const std::string& AppOf(const UserProviderApp& provider) {
    return provider.appid;
}
const std::string& AppOf(const UserProviderYandex& provider) {
    return provider.app_id;
}
const std::string& AppOf(const UserProviderGamePush& provider) {
    return provider.projectID;
}

}  // namespace

UserInfo UserInfo::Parse(const kestrel::Value& record) {
    UserInfo info;
    if (!record.isRecord())
        return info;
    const kestrel::Value* list = record.asRecord()->find("providers");
    if (!list || !list->isArray())
        return info;
    // A bad entry costs only itself: of a Facebook record, the number 5 and a VK record, the
    // result holds Facebook and VK, in that order.
    for (const kestrel::Value& entry : *list->asArray()) {
        if (!entry.isRecord()) {
            kestrel::Log.warning("auth", "Unknown user provider $(provider)",
                                 kestrel::Record{{"provider", nullptr}});
            continue;
        }
        if (std::shared_ptr<const UserProvider> provider = ParseProvider(*entry.asRecord()))
            info.providers.push_back(std::move(provider));
    }
    return info;
}

// Must not be given null, because write() dereferences the entries. Duplicates are not checked: a
// second provider for the same application goes behind the first, and find keeps returning the
// first.
UserInfo& UserInfo::withProvider(std::shared_ptr<const UserProvider> provider) {
    providers.push_back(std::move(provider));
    return *this;
}

kestrel::Record UserInfo::write() const {
    kestrel::ValueArray list;
    list.reserve(providers.size());
    for (const auto& provider : providers)
        list.emplace_back(provider->write());
    return {{"providers", std::move(list)}};
}

// The result is borrowed from the list's shared pointer, so it must not outlive the provider. The
// template is defined in this source file, so the getters that instantiate it live here too.
template <class T>
const T* UserInfo::find(const std::string& appid) const {
    for (const auto& provider : providers)
        if (const auto* typed = dynamic_cast<const T*>(provider.get());
            typed && AppOf(*typed) == appid)
            return typed;
    return nullptr;
}

template <class T>
bool UserInfo::has() const {
    for (const auto& provider : providers)
        if (dynamic_cast<const T*>(provider.get()))
            return true;
    return false;
}

// clang-format off
const UserProviderFacebook* UserInfo::getFacebookProvider(const std::string& appid) const { return find<UserProviderFacebook>(appid); }
const UserProviderVK* UserInfo::getVKProvider(const std::string& appid) const { return find<UserProviderVK>(appid); }
const UserProviderOK* UserInfo::getOKProvider(const std::string& app_id) const { return find<UserProviderOK>(app_id); }
const UserProviderMY* UserInfo::getMYProvider(const std::string& app_id) const { return find<UserProviderMY>(app_id); }
const UserProviderYandex* UserInfo::getYandexProvider(const std::string& appid) const { return find<UserProviderYandex>(appid); }
const UserProviderY8* UserInfo::getY8Provider(const std::string& app_id) const { return find<UserProviderY8>(app_id); }
const UserProviderGoogle* UserInfo::getGoogleProvider(const std::string& app_id) const { return find<UserProviderGoogle>(app_id); }
// GamePush has no application id of its own here; the project id plays that part through its AppOf
// overload.
const UserProviderGamePush* UserInfo::getGamePushProvider(const std::string& projectID) const { return find<UserProviderGamePush>(projectID); }
bool UserInfo::hasFacebookProvider() const { return has<UserProviderFacebook>(); }
bool UserInfo::hasVKProvider() const { return has<UserProviderVK>(); }
bool UserInfo::hasOKProvider() const { return has<UserProviderOK>(); }
bool UserInfo::hasYandexProvider() const { return has<UserProviderYandex>(); }
bool UserInfo::hasY8Provider() const { return has<UserProviderY8>(); }
bool UserInfo::hasGoogleProvider() const { return has<UserProviderGoogle>(); }
bool UserInfo::hasGamePushProvider() const { return has<UserProviderGamePush>(); }
// clang-format on

}  // namespace match3
