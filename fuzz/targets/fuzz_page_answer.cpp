// A portal page's answer, read by every reader of page answers: the first byte picks the
// reader (its value modulo the readers' count, in the order of `kReaders` below), the rest is
// the answer as JSON text. The readers: the Facebook profile (FacebookPageAnswers::Profile) and
// friend ids (FacebookPageAnswers::Ids), the login popup's answer (WebLoginResponse::Decode),
// the field accessors every MY, Y8, Yandex Games and GamePush reader uses (PageAnswer), and
// the VK and OK readers of the profile, the products and (OK) the invited friends, and the
// purchase providers' readers of Yandex Games and GamePush (products, a purchase list, one
// purchase) and of GameDistribution (products, the auth material).
// A refusal is a kestrel::Error naming the call (the Facebook profile: or the permission
// status it does not know); what reads holds exactly what the answer gave: permissions of the
// four statuses, a popup profile of its status's class, an error exactly for the error status,
// auth material joined from the answer's texts, one product per entry with the entry's id,
// one invited id per comma-separated piece, one purchase per entry with the entry's token and
// product, the GameDistribution auth material joined from the answer's three texts.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "data/Value.h"
#include "error/Error.h"
#include "match3/service/facebook/FacebookOwnProfile.h"
#include "match3/service/facebook/FacebookPageAnswers.h"
#include "match3/service/google/GoogleProfile.h"
#include "match3/service/inapp/InappGD.h"
#include "match3/service/inapp/InappGamePush.h"
#include "match3/service/inapp/InappProduct.h"
#include "match3/service/inapp/InappYandex.h"
#include "match3/service/inapp/PortalStoreInapp.h"
#include "match3/service/ok/OKAppInfo.h"
#include "match3/service/ok/OKConnectionJS.h"
#include "match3/service/ok/OKOwnProfile.h"
#include "match3/service/social/PageAnswer.h"
#include "match3/service/vk/VKConnectionJS.h"
#include "match3/service/vk/VKOwnProfile.h"
#include "match3/service/weblogin/WebLoginResponse.h"
#include "match3/service/y8/Y8Profile.h"
#include "serialize/JsonParser.h"
#include "support/FuzzCheck.h"

using namespace kestrel;
using match3::WebLoginStatus;

namespace {

bool Begins(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

void CheckProfile(const Value& answer) {
    std::shared_ptr<match3::FacebookOwnProfile> profile;
    try {
        profile = match3::FacebookPageAnswers::Profile(answer, "fb_query_auth");
    } catch (const Error& e) {
        const std::string message = e.message();
        if (!Begins(message, "fb_query_auth: ") && !Begins(message, "invalid permission status '"))
            fuzz::fault("a profile refusal that names neither the call nor the status", message);
        return;
    }
    if (!profile != answer.isNullish())
        fuzz::fault("a profile for no answer, or none for an object");
    if (!profile)
        return;
    for (const auto& [name, status] : profile->permissions.entries())
        if (status != &match3::FacebookPermissionStatus::Get(status->id))
            fuzz::fault("a permission status that is none of the four", name);
}

void CheckIds(const Value& answer) {
    try {
        const std::vector<std::string> ids =
            match3::FacebookPageAnswers::Ids(answer, "fb_query_friends");
        if (!answer.isNullish() && ids.size() != answer.asArray()->size())
            fuzz::fault("an id list of another length than the answer");
    } catch (const Error& e) {
        if (!Begins(e.message(), "fb_query_friends: "))
            fuzz::fault("a friends refusal that does not name the call", e.message());
    }
}

void CheckPopup(const Value& answer) {
    std::shared_ptr<match3::WebLoginResponse> r;
    try {
        r = match3::WebLoginResponse::Decode(answer);
    } catch (const Error& e) {
        if (e.message() != "showLoginPopup: the answer is no object")
            fuzz::fault("a popup refusal of another text", e.message());
        return;
    }
    const WebLoginStatus* s = r->status;
    if (s != &WebLoginStatus::Canceled && s != &WebLoginStatus::Error &&
        s != &WebLoginStatus::GoogleProfile && s != &WebLoginStatus::Y8Profile &&
        s != &WebLoginStatus::FacebookProfile && s != &WebLoginStatus::Code)
        fuzz::fault("a popup status that is none of the six");
    if (r->error.has_value() != (s == &WebLoginStatus::Error))
        fuzz::fault("an error text without the error status, or the status without one");
    const bool google = std::dynamic_pointer_cast<match3::GoogleProfile>(r->profile) != nullptr;
    const bool facebook =
        std::dynamic_pointer_cast<match3::FacebookOwnProfile>(r->profile) != nullptr;
    const bool y8 = std::dynamic_pointer_cast<match3::Y8Profile>(r->profile) != nullptr;
    if (google != (s == &WebLoginStatus::GoogleProfile) ||
        facebook != (s == &WebLoginStatus::FacebookProfile) ||
        y8 != (s == &WebLoginStatus::Y8Profile) || (r->profile && !google && !facebook && !y8))
        fuzz::fault("a popup profile that does not go with its status", s->id);
}

// The text field of an answer object, or none.
std::optional<std::string> TextOf(const Value& answer, const char* key) {
    if (!answer.isRecord())
        return std::nullopt;
    const Value* v = answer.asRecord()->find(key);
    return v && v->isString() ? std::optional<std::string>(v->asString()) : std::nullopt;
}

// Runs a reader; true when it read, false after a refusal that begins with the call's name.
template <class Read>
bool ReadsOrNames(const std::string& call, Read read) {
    try {
        read();
        return true;
    } catch (const Error& e) {
        if (!Begins(e.message(), call + ": "))
            fuzz::fault("a refusal that does not name the call", call + " / " + e.message());
        return false;
    }
}

// Every accessor on every field of the answer, and on a field it lacks.
void CheckPageAnswer(const Value& answer) {
    std::optional<match3::PageAnswer> page;
    if (!ReadsOrNames("my_query_profile", [&] { page.emplace("my_query_profile", answer); }))
        return;
    std::vector<std::string> keys{"no such field"};
    for (const auto& [key, value] : *answer.asRecord())
        keys.push_back(key);
    for (const std::string& key : keys) {
        // An error's text ends at its first zero byte, so a key holding one is named up to it.
        const auto refusal = [&](const char* what) {
            return std::string(
                ("my_query_profile: the answer has no " + std::string(what) + " \"" + key + "\"")
                    .c_str());
        };
        const Value* given = answer.asRecord()->find(key);
        const std::optional<std::string> text = page->maybeText(key);
        if (text.has_value() != (given && given->isString()))
            fuzz::fault("a text for a field that holds none, or none for a text", key);
        if (page->optionalText(key) != text.value_or(""))
            fuzz::fault("an optional text that is not the field's text", key);
        try {
            if (page->text(key) != *text)
                fuzz::fault("a required text that is not the field's text", key);
        } catch (const Error& e) {
            if (text || e.message() != refusal("text"))
                fuzz::fault("a required text refused of another text", e.message());
        }
        try {
            const double n = page->number(key);
            if (!given || !given->isNumber() || !(n == given->asNumber() || n != n))
                fuzz::fault("a number that is not the field's number", key);
        } catch (const Error& e) {
            if ((given && given->isNumber()) || e.message() != refusal("number"))
                fuzz::fault("a number refused of another text", e.message());
        }
        if (page->flag(key) != (given && given->isBool() && given->asBool()))
            fuzz::fault("a flag that is not the field's Boolean", key);
        if ((page->object(key) != nullptr) != (given && given->isRecord()))
            fuzz::fault("an object for a field that holds none, or none for an object", key);
        if (page->raw(key).isNull() != (!given || given->isNull()))
            fuzz::fault("a raw value that is not the field's", key);
    }
}

void CheckVKProfile(const Value& answer) {
    std::shared_ptr<match3::VKOwnProfile> p;
    if (!ReadsOrNames("vk_query_profile", [&] { p = match3::VKConnectionJS::ReadProfile(answer); }))
        return;
    if (p->auth_token != *TextOf(answer, "app_id") + "$" + *TextOf(answer, "user_id") + "$" +
                             *TextOf(answer, "auth_key"))
        fuzz::fault("VK auth material that is not the answer's texts");
}

void CheckOKProfile(const Value& answer) {
    std::shared_ptr<match3::OKOwnProfile> p;
    if (!ReadsOrNames("ok_query_profile", [&] { p = match3::OKConnectionJS::ReadProfile(answer); }))
        return;
    if (p->auth_token != "fuzz-app$" + *TextOf(answer, "user_id") + "$" +
                             *TextOf(answer, "session_key") + "$" + *TextOf(answer, "auth_sig"))
        fuzz::fault("OK auth material that is not the answer's texts");
}

template <class Read>
void CheckProducts(const std::string& call, const Value& answer, Read read,
                   const char* idKey = "id") {
    Value products;
    if (!ReadsOrNames(call, [&] { products = read(answer); }))
        return;
    if (!products.isArray() || products.asArray()->size() != answer.asArray()->size())
        fuzz::fault("a product list of another length than the answer", call);
    for (size_t i = 0; i < products.asArray()->size(); ++i) {
        const auto product = (*products.asArray())[i].objectAs<match3::InappProduct>();
        if (!product || product->id != *TextOf((*answer.asArray())[i], idKey))
            fuzz::fault("a product that is not its entry's", call);
    }
}

void CheckOKInvited(const Value& answer) {
    Value ids;
    try {
        ids = match3::OKConnectionJS::ReadInvited(answer);
    } catch (const std::exception& e) {
        fuzz::fault("an invite answer refused", e.what());
    }
    if (ids.isNull() != !answer.isString())
        fuzz::fault("invited ids for no text, or none for a text");
    if (ids.isNull())
        return;
    std::string joined;
    for (size_t i = 0; i < ids.asArray()->size(); ++i)
        joined += (i == 0 ? "" : ",") + (*ids.asArray())[i].asString();
    if (joined != answer.asString())
        fuzz::fault("invited ids that do not make up the answer's text");
}

// A purchase that is its entry's: the token and the product id of the answer, both flags
// false.
void CheckPortalPurchase(const std::string& call, const Value& purchase, const Value& entry) {
    const auto p = purchase.objectAs<match3::InappPurchase>();
    if (!p || p->id != *TextOf(entry, "purchaseToken") ||
        p->productId != *TextOf(entry, "productID") || p->consumed || p->pending)
        fuzz::fault("a purchase that is not its entry's", call);
}

void CheckPortalPurchases(const Value& answer) {
    const std::string call = "gamepush_get_purchases";
    Value list;
    if (!ReadsOrNames(call, [&] { list = match3::PortalStoreInapp::ReadPurchases(call, answer); }))
        return;
    if (!list.isArray() || list.asArray()->size() != answer.asArray()->size())
        fuzz::fault("a purchase list of another length than the answer", call);
    for (size_t i = 0; i < list.asArray()->size(); ++i)
        CheckPortalPurchase(call, (*list.asArray())[i], (*answer.asArray())[i]);
}

void CheckPortalPurchase(const Value& answer) {
    const std::string call = "ya_purchase";
    Value purchase;
    if (ReadsOrNames(call,
                     [&] { purchase = match3::PortalStoreInapp::ReadPurchase(call, answer); }))
        CheckPortalPurchase(call, purchase, answer);
}

void CheckGDAuth(const Value& answer) {
    std::string auth;
    if (!ReadsOrNames("gd_query_auth", [&] { auth = match3::InappGD::ReadAuth(answer); }))
        return;
    if (auth != *TextOf(answer, "user_id") + "$" + *TextOf(answer, "session_id") + "$" +
                    *TextOf(answer, "session_key"))
        fuzz::fault("GameDistribution auth material that is not the answer's texts");
}

using Reader = void (*)(const Value&);
const Reader kReaders[] = {
    CheckProfile,
    CheckIds,
    CheckPopup,
    CheckPageAnswer,
    CheckVKProfile,
    [](const Value& a) {
        CheckProducts("vk_query_products", a, match3::VKConnectionJS::ReadProducts);
    },
    CheckOKProfile,
    CheckOKInvited,
    [](const Value& a) {
        CheckProducts("ok_query_products", a, match3::OKConnectionJS::ReadProducts);
    },
    [](const Value& a) {
        CheckProducts("ya_get_products", a, match3::InappYandex::ReadProducts, "productID");
    },
    [](const Value& a) {
        CheckProducts("gamepush_get_products", a, match3::InappGamePush::ReadProducts, "productID");
    },
    [](const Value& a) { CheckProducts("gd_query_products", a, match3::InappGD::ReadProducts); },
    CheckPortalPurchases,
    CheckPortalPurchase,
    CheckGDAuth,
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    match3::OKAppInfo::Initialize(Record{{"app-id", "fuzz-app"}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const Reader read = kReaders[data[0] % std::size(kReaders)];
    Value answer;
    if (!fuzz::readsCleanly([&] { answer = JsonParser::parse(fuzz::textOf(data + 1, size - 1)); }))
        return 0;
    read(answer);
    return 0;
}
