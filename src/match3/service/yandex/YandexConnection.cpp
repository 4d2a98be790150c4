/*
 * Reaches the Yandex Games portal through page calls and keeps the latest player profile. Login
 * and profile queries share askProfile, which converts the answer with ReadProfile and stores the
 * result as current. The profile can then give its player id, build the signature text and be
 * compared with an account. Most page calls are promises, but the link is fetched synchronously.
 */
#include "match3/service/yandex/YandexConnection.h"

#include "data/Base64.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/social/PageAnswer.h"
#include "match3/service/user/UserInfo.h"
#include "match3/service/user/UserProviderYandex.h"
#include "match3/service/yandex/YandexAppInfo.h"
#include "utils/ByteArray.h"
#include "utils/ObjectUtil.h"

namespace match3 {

using kestrel::Log;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

std::string YandexProfile::get_player_id() const {
    if (!unique_id.empty())
        return unique_id;
    return user_id.value_or(std::string());
}

// With extra ids {"a":"b"} and signature "sig" the result is "$eyJhIjoiYiJ9$$sig". Base64 text
// contains no "$", so the end of the encoded part stays recognizable.
std::string YandexProfile::getAuthSignature() const {
    if (!extra_ids || !kestrel::ObjectUtil::HasKeys(*extra_ids))
        return signature;
    const std::string json = kestrel::JsonText::compact(Value(extra_ids));
    kestrel::ByteArray bytes;
    bytes.writeUTFBytes(json);
    return "$" + kestrel::Base64::encode(bytes) + "$$" + signature;
}

bool YandexProfile::matchesUserInfo(const UserInfo& info) const {
    const UserProviderYandex* provider = info.getYandexProvider(app_id);
    return provider && provider->is_compatible(app_id, user_id, unique_id);
}

YandexConnection& YandexConnection::Instance() {
    static YandexConnection connection;
    return connection;
}

std::shared_ptr<YandexProfile> YandexConnection::ReadProfile(const std::string& call,
                                                             const Value& answer) {
    PageAnswer a(call, answer);
    // Lite is tested before any required field is read, so a lite answer without id or signature
    // gives null and does not throw.
    if (a.flag("lite"))
        return nullptr;
    auto p = std::make_shared<YandexProfile>();
    const std::string unique = a.optionalText("unique_id");
    // An answer with "unique_id" may also carry a separate user id. Otherwise the required "id"
    // takes the unique id's place and user_id stays unset, so get_player_id returns that id.
    if (!unique.empty()) {
        p->user_id = a.maybeText("user_id");
        p->unique_id = unique;
    } else {
        p->unique_id = a.text("id");
    }
    const YandexAppInfo* info = YandexAppInfo::Instance();
    // Without installed settings the profile is still built, with an empty application id.
    p->app_id = info ? info->app_id : std::string();
    p->name = a.optionalText("name");
    p->photo_small = a.optionalText("photo_small");
    p->photo_medium = a.optionalText("photo_medium");
    p->photo_large = a.optionalText("photo_large");
    p->signature = a.text("signature");
    p->extra_ids = a.object("extra_ids");
    return p;
}

PromisePtr YandexConnection::askProfile(const std::string& call) {
    return PageAnswer::Invoke(call)->then([this, call](const Value& answer) {
        // A lite answer clears the profile held before, while a throw in ReadProfile happens
        // before the assignment and leaves it. Nothing is served from the stored profile: each
        // call asks the page again.
        profile_ = ReadProfile(call, answer);
        return profile_ ? Value(profile_) : Value(nullptr);
    });
}

PromisePtr YandexConnection::login() {
    return askProfile("ya_login_player");
}

PromisePtr YandexConnection::queryProfile() {
    return askProfile("ya_get_player");
}

bool YandexConnection::isAvailable() const {
    return YandexAppInfo::Instance() != nullptr;
}

void YandexConnection::openReview() {
    // The promise is not returned, so both outcomes end in the log and the caller learns neither.
    PageAnswer::Invoke("ya_open_review")
        ->then(
            [](const Value& result) {
                Log.trace("ya-review", "Yandex review result = $(result)",
                          Record{{"result", result}});
                return Value();
            },
            [](const Value& err) {
                Log.warning("ya-review", "Yandex review failed: $(err)", Record{{"err", err}});
                return Value();
            });
}

PromisePtr YandexConnection::canReview() {
    return PageAnswer::Invoke("ya_can_review");
}

std::string YandexConnection::getValdruneLink() {
    JSApi* api = JSApi::Instance();
    if (!api)
        throw kestrel::Error("ya_get_valdrune_link: no page bridge");
    // This call returns the value directly, so the type is checked here and not in a promise
    // handler.
    const Value link = api->invoke("ya_get_valdrune_link");
    if (!link.isString())
        throw kestrel::Error("ya_get_valdrune_link: the page gave no text");
    return link.asString();
}

}  // namespace match3
