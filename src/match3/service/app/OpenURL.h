#pragma once
// Opens an address for the player. Only http, https and mailto addresses are opened; any
// other is refused with a warning and goes nowhere (no analytics event either). An opened
// address is reported to analytics as "Page.OpenLink" {link}; on the Poki portal every
// category but "eula" and "privacy" asks the page to open it ("pokiOpenLink"), everything
// else goes to the platform's browser navigation. A failure of the page or of the navigation
// is logged as a warning naming the address. Log lines have the sender "openurl".

#include <string>

namespace kestrel::platform {
class IAddressOpener;
}  // namespace kestrel::platform

namespace match3 {

void OpenURL(const std::string& url, const std::string& category = "other");

// The browser navigation OpenURL uses; the host installs its own (null: none, and addresses
// that would need it are refused with a warning). The opener must outlive its installation.
void SetURLOpener(kestrel::platform::IAddressOpener* opener);
// The opener installed now; null when none is.
kestrel::platform::IAddressOpener* InstalledURLOpener();

}  // namespace match3
