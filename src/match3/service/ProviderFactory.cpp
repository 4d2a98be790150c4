/*
 * Turns class names into purchase and advertisement providers through a process-wide table of
 * maker functions. A missing maker and a maker that leaves the requested role empty both lead to a
 * fallback, so MakeInapp and MakeAds do not return null. Registrations change the same table that
 * the built-in makers fill on first use.
 */
#include "match3/service/ProviderFactory.h"

#include <map>

#include "log/Logger.h"
#include "match3/service/ads/AdMobMobile.h"
#include "match3/service/ads/IAds.h"
#include "match3/service/ads/PlaceholderAds.h"
#include "match3/service/ads/WaterfallAds.h"
#include "match3/service/ads/YandexMobile.h"
#include "match3/service/inapp/DebugInapp.h"
#include "match3/service/inapp/Inapp.h"
#include "match3/service/inapp/InappDummy.h"
#include "match3/service/inapp/InappGD.h"
#include "match3/service/inapp/InappGamePush.h"
#include "match3/service/inapp/InappTessaroANE.h"
#include "match3/service/inapp/InappYandex.h"

namespace match3 {
namespace {

std::map<std::string, ProviderFactory::Maker> BuiltIns() {
    std::map<std::string, ProviderFactory::Maker> makers = {
        {"AdMobMobile", &AdMobMobile::Make},        {"WaterfallAds", &WaterfallAds::Make},
        {"YandexMobile", &YandexMobile::Make},      {"InappYandex", &InappYandex::Make},
        {"InappGamePush", &InappGamePush::Make},    {"InappGD", &InappGD::Make},
        {"InappTessaroANE", &InappTessaroANE::Make}};
#if defined(GEMVALE_DEVELOPER)
    // In other builds the name has no maker unless one is registered, and a request for it ends in
    // the dummy provider.
    makers["DebugInapp"] = &DebugInapp::Make;
#endif
    return makers;
}

// The table is built on the first call, so a static initializer in another source file can already
// register a maker.
std::map<std::string, ProviderFactory::Maker>& Makers() {
    static std::map<std::string, ProviderFactory::Maker> makers = BuiltIns();
    return makers;
}

}  // namespace

// Overwrites or re-adds the built-in names only; makers registered under other names stay. Each
// BuiltIns call returns a fresh map, so moving out of it costs nothing later.
void ProviderFactory::RestoreBuiltIns() {
    for (auto& [name, maker] : BuiltIns())
        Makers()[name] = std::move(maker);
}

void ProviderFactory::Register(const std::string& className, Maker maker) {
    Makers()[className] = std::move(maker);
}

void ProviderFactory::Unregister(const std::string& className) {
    Makers().erase(className);
}

// Also true for a name registered with an empty function, for which Make still gives no provider.
bool ProviderFactory::Has(const std::string& className) {
    return Makers().count(className) != 0;
}

std::optional<ProviderFactory::Made> ProviderFactory::Make(const std::string& className,
                                                           const Arguments& arguments) {
    const auto found = Makers().find(className);
    // Calling an empty std::function would throw, so it is treated like a missing maker.
    if (found == Makers().end() || !found->second) {
        kestrel::Log.warning(Sender, "$(class) is not in this build",
                             kestrel::Record{{"class", className}});
        return std::nullopt;
    }
    return found->second(arguments);
}

std::shared_ptr<Inapp> ProviderFactory::MakeInapp(const std::string& className,
                                                  const Arguments& arguments) {
    // A missing class logs two warnings, one from Make and one below; a maker that ran but gave no
    // purchase provider logs only the second.
    if (std::optional<Made> made = Make(className, arguments); made && made->inapp)
        return made->inapp;
    kestrel::Log.warning(Sender, "No purchase provider $(class); purchases are unavailable",
                         kestrel::Record{{"class", className}});
    return std::make_shared<InappDummy>();
}

// The fallback pointer has an empty owner: it is not null, yet it never deletes the placeholder. A
// weak_ptr taken from it counts as expired at once.
std::shared_ptr<IAds> ProviderFactory::MakeAds(const std::string& className,
                                               const Arguments& arguments) {
    if (std::optional<Made> made = Make(className, arguments); made && made->ads)
        return made->ads;
    kestrel::Log.warning(Sender,
                         "No advertisement provider $(class); the placeholder provider serves",
                         kestrel::Record{{"class", className}});
    // The placeholder is one shared instance that lives as long as the process.
    return std::shared_ptr<IAds>(std::shared_ptr<void>(), &PlaceholderAds::Instance());
}

}  // namespace match3
