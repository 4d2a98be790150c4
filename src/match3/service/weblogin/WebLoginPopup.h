#pragma once
// The page's login popup with the sign-in methods of this host, in the order "y8", "google",
// "facebook", each only when its manager is there and available.

#include <string>
#include <vector>

#include "promise/Promise.h"

namespace match3 {

class JSApi;

class WebLoginPopup {
public:
    // "showLoginPopup" with {"methods": Methods()}; a WebLoginResponse. Outside a page (no
    // bridge) it raises "login popup: no page bridge".
    static kestrel::PromisePtr Show();
    static kestrel::PromisePtr Show(JSApi& api);
    // The methods of this host now.
    static std::vector<std::string> Methods();
    // The methods for the given availabilities, in the popup's order.
    static std::vector<std::string> Methods(bool y8, bool google, bool facebook);
};

}  // namespace match3
