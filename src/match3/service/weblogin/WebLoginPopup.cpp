/*
 * Opens the page's login popup with the sign-in methods usable at the moment of the call. The
 * managers' availability becomes an ordered list of names, the list goes out through the page
 * bridge, and the promised answer is decoded into a WebLoginResponse.
 */
#include "match3/service/weblogin/WebLoginPopup.h"

#include "error/Error.h"
#include "match3/service/facebook/FacebookManager.h"
#include "match3/service/google/GoogleManager.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/weblogin/WebLoginResponse.h"
#include "match3/service/y8/Y8Connection.h"

namespace match3 {

using kestrel::PromisePtr;
using kestrel::Value;

// With y8 and facebook true and google false the list is "y8", "facebook"; with all three false it
// is empty, and Show still sends it.
std::vector<std::string> WebLoginPopup::Methods(bool y8, bool google, bool facebook) {
    std::vector<std::string> methods;
    if (y8)
        methods.emplace_back("y8");
    if (google)
        methods.emplace_back("google");
    if (facebook)
        methods.emplace_back("facebook");
    return methods;
}

std::vector<std::string> WebLoginPopup::Methods() {
    const Y8Manager* y8 = Y8Manager::Instance();
    const FacebookManager* facebook = FacebookManager::Instance();
    // The Y8 and Facebook managers may not be installed, so their pointers are tested before
    // availability is asked.
    return Methods(y8 && y8->isAvailable(), GoogleManager::Instance().isAvailable(),
                   facebook && facebook->isAvailable());
}

PromisePtr WebLoginPopup::Show() {
    JSApi* api = JSApi::Instance();
    if (!api)
        throw kestrel::Error("login popup: no page bridge");
    return Show(*api);
}

PromisePtr WebLoginPopup::Show(JSApi& api) {
    kestrel::ValueArray methods;
    for (const std::string& method : Methods())
        methods.emplace_back(method);
    return api.invokeAsync("showLoginPopup", {Value(kestrel::Record{{"methods", Value(methods)}})})
        ->then([](const Value& answer) { return Value(WebLoginResponse::Decode(answer)); });
}

}  // namespace match3
