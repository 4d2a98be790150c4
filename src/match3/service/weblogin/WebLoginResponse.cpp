/*
 * Turns the loosely typed answer of a login popup into a status with an optional profile or error
 * text. Decode first settles the answers that are no record, then branches on the provider name
 * and builds the matching profile from text fields. An unexpected provider becomes an ordinary
 * response with the error status, while an answer of the wrong type throws.
 */
#include "match3/service/weblogin/WebLoginResponse.h"

#include "error/Error.h"
#include "match3/service/facebook/FacebookOwnProfile.h"
#include "match3/service/google/GoogleProfile.h"
#include "match3/service/y8/Y8Profile.h"

namespace match3 {

using kestrel::Record;
using kestrel::Value;

// A response stores the address of one of these objects, and copying them is deleted, so the
// pointer itself identifies the outcome.
const WebLoginStatus WebLoginStatus::Canceled{"canceled"};
const WebLoginStatus WebLoginStatus::Error{"error"};
const WebLoginStatus WebLoginStatus::GoogleProfile{"google-profile"};
const WebLoginStatus WebLoginStatus::Y8Profile{"y8-profile"};
const WebLoginStatus WebLoginStatus::FacebookProfile{"facebook-profile"};
const WebLoginStatus WebLoginStatus::Code{"code"};

namespace {

// Reads leniently: a number under "userID" is not converted but gives empty text, just as a
// missing key does.
std::string Text(const Record& record, const char* key) {
    const Value* v = record.find(key);
    return v && v->isString() ? v->asString() : std::string();
}

std::shared_ptr<WebLoginResponse> Unknown(const std::string& provider) {
    return std::make_shared<WebLoginResponse>(WebLoginStatus::Error, nullptr,
                                              "unknown provider '" + provider + "'");
}

}  // namespace

std::shared_ptr<WebLoginResponse> WebLoginResponse::Decode(const Value& answer,
                                                           const std::string& call) {
    // This test must come before the record test, or a closed popup that answers null would throw
    // instead of counting as canceled.
    if (answer.isNullish())
        return std::make_shared<WebLoginResponse>(WebLoginStatus::Canceled, nullptr, std::nullopt);
    if (!answer.isRecord())
        throw kestrel::Error(call + ": the answer is no object");
    const Record& record = *answer.asRecord();
    // Without a provider text none of the branches below match, and the result is the error
    // "unknown provider ''".
    const std::string provider = Text(record, "provider");
    if (provider == "google")
        return std::make_shared<WebLoginResponse>(
            WebLoginStatus::GoogleProfile,
            std::make_shared<match3::GoogleProfile>(
                Text(record, "appID"), Text(record, "authToken"), Text(record, "userID"),
                Text(record, "name"), Text(record, "photoUrl")),
            std::nullopt);
    if (provider == "y8")
        return std::make_shared<WebLoginResponse>(
            WebLoginStatus::Y8Profile,
            std::make_shared<match3::Y8Profile>(Text(record, "appID"), Text(record, "authToken"),
                                                Text(record, "userID"), Text(record, "name"),
                                                Text(record, "photoUrl")),
            std::nullopt);
    // The Facebook profile takes the user id first and has no application id, unlike the argument
    // order of the two above.
    if (provider == "facebook")
        return std::make_shared<WebLoginResponse>(
            WebLoginStatus::FacebookProfile,
            std::make_shared<FacebookOwnProfile>(Text(record, "userID"), Text(record, "authToken"),
                                                 Text(record, "name")),
            std::nullopt);
    // The status is the whole result here; no other field of the answer is kept.
    if (provider == "code")
        return std::make_shared<WebLoginResponse>(WebLoginStatus::Code, nullptr, std::nullopt);
    return Unknown(provider);
}

Value WebLoginResponse::profileValue() const {
    return Value(std::dynamic_pointer_cast<kestrel::Object>(profile));
}

}  // namespace match3
