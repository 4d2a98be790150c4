// The ads of "core.game.model": the host's ad policy, the shows and prepares of the current
// provider, the choice of provider and of the Android networks' units, and the outcome type
// AdResult.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaState.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelArguments.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/service/HostSession.h"
#include "match3/service/ads/AdMobMobile.h"
#include "match3/service/ads/AdResult.h"
#include "match3/service/ads/AdsScheme.h"
#include "match3/service/ads/IAds.h"
#include "match3/service/ads/YandexMobile.h"
#include "match3/service/jsapi/JSApi.h"
#include "shell/modules/LuaWait.h"

namespace match3 {

namespace {

using kestrel::LuaState;
using kestrel::Value;

using modelargs::Fn;
using modelargs::Qualified;
using modelargs::StrictText;

std::shared_ptr<AdResult> AdSelf(LuaState& lua) {
    auto self = std::dynamic_pointer_cast<AdResult>(lua.toUserdataObject(1));
    if (!self)
        lua.errorInvalidSelf("AdResult");
    return self;
}

void PushTextOrNil(LuaState& lua, const Value& value) {
    if (value.isString())
        lua.pushString(value.asString());
    else
        lua.pushNil();
}

// The page of the web build; null elsewhere.
JSApi* Page() {
    return JSApi::Instance();
}

// A page call made for its answer, its failure raised into the script naming the function.
Value PageCall(LuaState& lua, JSApi& page, const char* function, const std::string& call,
               const kestrel::ValueArray& args = {}) {
    try {
        return page.invoke(call, args);
    } catch (const std::exception& e) {
        lua.error(Qualified(function) + ": " + e.what());
    }
}

// A show or prepare of the current provider, from a coroutine: true and the AdResult, or
// false and the provider's rejection.
template <class Operation>
int Wait(LuaState& lua, const char* function, Operation operation) {
    std::shared_ptr<IAds> ads = HostSession::Instance().ads;
    if (!ads)
        lua.error(Qualified(function) + ": no ad provider on this host");
    return kestrel::luamodule::WaitFor(lua, Qualified(function),
                                       [ads, operation] { return operation(*ads); });
}

// The unit choice of an Android network ("yandex" or "admob"), whose clicks then reach the
// scripts' ReportAdClick. The listener holds the Lua context weakly and finds the hub of the
// moment: after a reset the context it was made in is gone and a click does nothing.
template <class Provider>
void ChooseUnit(LuaState& lua, const char* function, const std::string& network,
                const std::shared_ptr<IAds>& installed, bool rewarded,
                const std::function<GameModel*()>& hub) {
    auto provider = std::dynamic_pointer_cast<Provider>(installed);
    if (!provider)
        lua.error(Qualified(function) + ": the " + network + " network has no ad provider on " +
                  "this host");
    const std::string unit = StrictText(lua, 2, function, "unit name");
    if (rewarded)
        provider->setRewardedUnit(unit);
    else
        provider->setInterstitialUnit(unit);
    kestrel::LuaContext* context = &lua.getContext();
    provider->setClickListener(
        [alive = context->aliveToken(), context, hub](const std::string& kind) {
            if (alive.expired() || !hub)
                return;
            GameModel* model = hub();
            if (model && model->lua() == context)
                model->reportAdClick(kind);
        });
}

}  // namespace

kestrel::Record LuaGameModelModule::AdResultMethods() {
    return kestrel::Record{
        {"getStatus", Fn([](LuaState& l) {
             l.pushString(AdSelf(l)->getStatus());
             return 1;
         })},
        {"getSource", Fn([](LuaState& l) {
             PushTextOrNil(l, AdSelf(l)->getSource());
             return 1;
         })},
        {"getError", Fn([](LuaState& l) {
             PushTextOrNil(l, AdSelf(l)->getError());
             return 1;
         })},
        {"getClicks", Fn([](LuaState& l) {
             const auto self = AdSelf(l);
             if (self->doesDetectClicks())
                 l.pushNumber(self->getClickCount());
             else
                 l.pushNil();
             return 1;
         })},
        {"getPreloadTime", Fn([](LuaState& l) {
             l.pushNumber(AdSelf(l)->getPreloadTime());
             return 1;
         })},
    };
}

void LuaGameModelModule::addAdFunctions(kestrel::Record& table) const {
    auto define = [&table](const char* name, kestrel::LuaFunction::Body body) {
        table.append(name, Value(Fn(std::move(body))));
    };
    // Built at first use and kept: the host's target and portal do not change while the
    // program runs.
    auto kept = std::make_shared<std::optional<AdsScheme>>();
    auto scheme = [kept]() -> const AdsScheme& {
        if (!*kept)
            *kept = AdsScheme::For(HostSession::Instance());
        return **kept;
    };
    define("GetAdsModel", [scheme](LuaState& l) {
        l.pushString(scheme().model->id);
        return 1;
    });
    define("GetAdsInterMode", [scheme](LuaState& l) {
        l.pushString(scheme().inter_mode->id);
        return 1;
    });
    define("HasAds", [](LuaState& l) {
        l.pushBoolean(HostSession::Instance().ads != nullptr);
        return 1;
    });
    define("GetAdsCooldown", [](LuaState& l) {
        const AdsCooldown cooldown = AdsScheme::Cooldown(HostSession::Instance().embedder);
        l.pushBoolean(cooldown.enabled);
        l.pushNumber(cooldown.seconds);
        return 2;
    });
    define("HasInterstitialAds", [scheme](LuaState& l) {
        l.pushBoolean(scheme().hasInterstitialAds(HostSession::Instance()));
        return 1;
    });
    define("HasPrerollAds", [scheme](LuaState& l) {
        l.pushBoolean(scheme().hasPrerollAds(HostSession::Instance()));
        return 1;
    });
    // The page's text as it gives it; an answer of another kind is none.
    define("GetPrerollAdResult", [](LuaState& l) {
        JSApi* page = Page();
        if (!page) {
            l.pushNil();
            return 1;
        }
        PushTextOrNil(l, PageCall(l, *page, "GetPrerollAdResult", "get_preroll_result"));
        return 1;
    });
    define("SetAllowPreroll", [](LuaState& l) {
        if (JSApi* page = Page())
            PageCall(l, *page, "SetAllowPreroll", "set_allow_preroll", {Value(l.toBoolean(1))});
        return 0;
    });
    kestrel::ApplicationContext* app = app_;
    define("ShowRewardAd", [app](LuaState& l) {
        return Wait(l, "ShowRewardAd", [app](IAds& ads) { return ads.showRewardAd(app); });
    });
    define("ShowVideoAd", [app](LuaState& l) {
        return Wait(l, "ShowVideoAd", [app](IAds& ads) { return ads.showVideoAd(app); });
    });
    define("PrepareRewardAd", [](LuaState& l) {
        return Wait(l, "PrepareRewardAd", [](IAds& ads) { return ads.prepareRewardAd(); });
    });
    define("PrepareVideoAd", [](LuaState& l) {
        return Wait(l, "PrepareVideoAd", [](IAds& ads) { return ads.prepareVideoAd(); });
    });
    define("ShouldPreloadRewardAd", [](LuaState& l) {
        l.pushBoolean(AdsScheme::ShouldPreload(HostSession::Instance()));
        return 1;
    });
    define("ShouldPreloadInterAd", [](LuaState& l) {
        l.pushBoolean(AdsScheme::ShouldPreload(HostSession::Instance()));
        return 1;
    });
    define("SetAdProvider", [](LuaState& l) {
        HostSession::Instance().setAdProvider(StrictText(l, 1, "SetAdProvider", "provider type"));
        return 0;
    });
    // Another network than the two of the Android app has no units to choose: a warning says
    // the call did nothing.
    auto block = [hub = model_.model](const char* function, bool rewarded) {
        return [function, rewarded, hub](LuaState& l) {
            const std::string network = StrictText(l, 1, function, "network");
            HostSession& host = HostSession::Instance();
            if (network == "yandex")
                ChooseUnit<YandexMobile>(l, function, network, host.yandexAds, rewarded, hub);
            else if (network == "admob")
                ChooseUnit<AdMobMobile>(l, function, network, host.admobAds, rewarded, hub);
            else
                kestrel::Log.warning(
                    "ad", "$(function): no ad units on the network $(network)",
                    kestrel::Record{{"function", Qualified(function)}, {"network", network}});
            return 0;
        };
    };
    define("SetRewardedAdBlock", block("SetRewardedAdBlock", true));
    define("SetInterstitialAdBlock", block("SetInterstitialAdBlock", false));
}

}  // namespace match3
