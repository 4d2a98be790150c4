/*
 * Takes an address through a scheme check and an analytics event, then hands it either to the
 * bridge of the Poki page or to the installed opener. OpenURL returns nothing: refusals, and
 * exceptions from the bridge or the opener, end as a warning from Refuse. The opener is a pointer
 * that is not owned, in a slot shared by the three public functions.
 */
#include "match3/service/app/OpenURL.h"

#include <cctype>
#include <exception>

#include "analytics/Analytics.h"
#include "log/Logger.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/jsapi/JSApi.h"
#include "platform/Desktop.h"

namespace match3 {

using kestrel::Log;
using kestrel::Record;

namespace {

constexpr const char* Sender = "openurl";

// Returns a reference to the pointer, so that SetURLOpener can assign through it.
kestrel::platform::IAddressOpener*& Opener() {
    static kestrel::platform::IAddressOpener* opener = nullptr;
    return opener;
}

// The scheme before the first ":", in lower case (schemes ignore case); empty without one.
std::string SchemeOf(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos)
        return {};
    std::string scheme;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char may hold. "HTTPS:x" gives "https"; " http:x" keeps its space and is
    // refused.
    for (size_t i = 0; i < colon; ++i)
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    return scheme;
}

void Refuse(const std::string& url, const std::string& why) {
    Log.warning(Sender, "Unable to open $(url): $(reason)", Record{{"url", url}, {"reason", why}});
}

}  // namespace

void SetURLOpener(kestrel::platform::IAddressOpener* opener) {
    Opener() = opener;
}

kestrel::platform::IAddressOpener* InstalledURLOpener() {
    return Opener();
}

void OpenURL(const std::string& url, const std::string& category) {
    const std::string scheme = SchemeOf(url);
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
        Refuse(url, "only http, https and mailto addresses are opened");
        return;
    }
    // Sent before the way out is chosen, so an address that finds no bridge or opener below is
    // counted too.
    kestrel::Analytics::Instance().send("Page.OpenLink", Record{{"link", url}});
    try {
        // The embedder is compared by address, so it must point to HostEmbed::Poki itself and not
        // to a copy.
        if (HostSession::Instance().embedder == &HostEmbed::Poki && category != "eula" &&
            category != "privacy") {
            JSApi* page = JSApi::Instance();
            if (!page) {
                Refuse(url, "the portal page has no bridge");
                return;
            }
            page->invoke("pokiOpenLink", {kestrel::Value(url)});
            return;
        }
        if (!Opener()) {
            Refuse(url, "this host has no browser navigation");
            return;
        }
        Opener()->open(url);
    } catch (const std::exception& e) {
        Refuse(url, e.what());
    }
}

}  // namespace match3
