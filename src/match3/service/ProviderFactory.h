#pragma once
// The makers of the purchase, advertisement and analytics providers that the host session
// chooses by class name ("InappGD", "WaterfallAds", "YandexMobile", ...). A provider class
// registers its maker here; the host session asks by name. A name without a maker gives the
// dummy purchase provider or the placeholder advertisement provider, with a warning naming
// the missing class (sender "services"), so a build without a provider still runs.
//
// Makers are kept by name in a process-wide table; a later registration of a name replaces
// the earlier one. The classes built in this tree ("AdMobMobile", "YandexMobile",
// "WaterfallAds", "InappYandex", "InappGamePush", "InappGD", "InappTessaroANE", and in
// developer builds "DebugInapp") are in the table from the start.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Value.h"

namespace kestrel {
class IAnalytics;
}

namespace match3 {

class IAds;
class Inapp;

class ProviderFactory {
public:
    static constexpr const char* Sender = "services";

    // What a maker is given: the provider's settings record (a build constant or a page
    // parameter, undefined when there is none) and, for providers over others (a waterfall),
    // the advertisement providers it runs over, in order.
    struct Arguments {
        kestrel::Value settings;
        std::vector<std::shared_ptr<IAds>> providers;
    };
    // A provider may serve more than one role (an advertisement network that is an analytics
    // sink as well); a role it does not serve is null.
    struct Made {
        std::shared_ptr<Inapp> inapp;
        std::shared_ptr<IAds> ads;
        std::shared_ptr<kestrel::IAnalytics> analytics;
    };
    using Maker = std::function<Made(const Arguments&)>;

    static void Register(const std::string& className, Maker maker);
    // Tests: forgets the maker of the name.
    static void Unregister(const std::string& className);
    // Tests: the built-in makers again, in place of test makers of their names.
    static void RestoreBuiltIns();
    static bool Has(const std::string& className);

    // The maker's provider, or none (with the warning "$(class) is not in this build") when
    // the class has no maker.
    static std::optional<Made> Make(const std::string& className, const Arguments& arguments);
    // The purchase provider the class makes; the dummy provider when it has no maker or makes
    // none.
    static std::shared_ptr<Inapp> MakeInapp(const std::string& className,
                                            const Arguments& arguments);
    // The advertisement provider the class makes; the placeholder provider when it has no
    // maker or makes none.
    static std::shared_ptr<IAds> MakeAds(const std::string& className, const Arguments& arguments);
};

}  // namespace match3
