// A page's answer about the player's network identity, as JSON text, read by every reader of
// such answers: the Facebook profile (FacebookPageAnswers::Profile), the Facebook friend ids
// (FacebookPageAnswers::Ids) and the login popup's answer (WebLoginResponse::Decode).
// A refusal is a kestrel::Error naming the call, or the permission status it does not know;
// a profile's permissions hold only the four statuses; a decoded popup answer has one of the
// six statuses, a profile exactly for the three profile statuses (of the status's class) and
// an error exactly for the error status.
#include <cstddef>
#include <cstdint>
#include <string>

#include "error/Error.h"
#include "match3/service/facebook/FacebookOwnProfile.h"
#include "match3/service/facebook/FacebookPageAnswers.h"
#include "match3/service/google/GoogleProfile.h"
#include "match3/service/weblogin/WebLoginResponse.h"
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
    if (google != (s == &WebLoginStatus::GoogleProfile) ||
        facebook != (s == &WebLoginStatus::FacebookProfile) ||
        (r->profile && !google && !facebook))
        fuzz::fault("a popup profile that does not go with its status", s->id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Value answer;
    if (!fuzz::readsCleanly([&] { answer = JsonParser::parse(fuzz::textOf(data, size)); }))
        return 0;
    CheckProfile(answer);
    CheckIds(answer);
    CheckPopup(answer);
    return 0;
}
