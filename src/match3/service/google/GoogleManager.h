#pragma once
// Google sign-in of the web build: offered on the portals that list it, run by the page in a
// popup ("google_login") and decoded like the login popup's answer.

#include "promise/Promise.h"

namespace match3 {

class JSApi;

class GoogleManager {
public:
    static GoogleManager& Instance();

    // The web build on "crazygames", "external", "gamedistribution" or "y8".
    bool isAvailable() const;
    // A GoogleProfile, or null when the player cancelled or the page answered with another
    // provider or one the game does not know; a page failure rejects with the page's reason.
    // Outside a page (no bridge) it raises "google sign-in: no page bridge".
    kestrel::PromisePtr loginViaProxyPopup();
    kestrel::PromisePtr loginViaProxyPopup(JSApi& api);
};

}  // namespace match3
