/*
 * Builds the Lua table of host-level functions the game's scripts call: host facts, locale and
 * texts, updates, links, reviews, sharing and coupons. An entry is mostly a thin lambda wrapped by
 * Fn, which turns C++ errors into Lua errors; the decisions sit in static functions that take
 * their inputs as arguments, such as PreferredLocale, CouponAction and ValdrunePromoLink. Host
 * facts come from the HostSession singleton and addresses from the settings stored by Configure,
 * both read at the time of the call. Slow work goes through WaitFor with a function that starts a
 * promise.
 */
#include "match3/app/modules/LuaGameUtils.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "ane/IAndroidSupport.h"
#include "app/BuildID.h"
#include "app/EnvironmentConfig.h"
#include "app/Platform.h"
#include "app/WindowResizer.h"
#include "app/WorldTime.h"
#include "config/DeveloperData.h"
#include "crypto/PBKDF2.h"
#include "error/Error.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "lua/modules/LuaModuleSupport.h"
#include "match3/app/GemvaleContext.h"
#include "match3/app/utils/HotfixFetcher.h"
#include "match3/debug/host/Feedback.h"
#include "match3/game/theme/LuaThemeTypes.h"
#include "match3/game/theme/Match3ThemeRegistry.h"
#include "match3/game/theme/UIThemeRegistry.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostSkin.h"
#include "match3/service/HostTarget.h"
#include "match3/service/ads/AdMobMobile.h"
#include "match3/service/ads/YandexMobile.h"
#include "match3/service/app/AndroidShare.h"
#include "match3/service/app/AndroidSupport.h"
#include "match3/service/app/OpenURL.h"
#include "match3/service/jsapi/JSHost.h"
#include "match3/service/user/UserState.h"
#include "match3/service/utils/RetryWithNetwork.h"
#include "match3/service/yandex/YandexConnection.h"
#include "platform/SystemInfo.h"
#include "promise/Promise.h"
#include "render/GpuWorkarounds.h"
#include "shell/modules/LuaWait.h"
#include "text/Locale.h"
#include "text/TextLiveDownloader.h"
#include "text/TextManager.h"
#include "updater/VersionChecker.h"
#include "updater/VersionResponse.h"
#include "utils/ByteArray.h"
#include "utils/Utf16.h"

namespace match3 {

using kestrel::LuaFunction;
using kestrel::LuaState;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::luamodule::TextArg;
using kestrel::luamodule::WaitFor;

namespace {

// The optional keeps "never configured" apart from "configured with empty addresses";
// RequireSettings fails only on the first.
std::optional<LuaGameUtils::Settings>& ConfiguredSettings() {
    static std::optional<LuaGameUtils::Settings> settings;
    return settings;
}

// The promotion needs only the VK addresses; without settings there are none.
const LuaGameUtils::Settings& SettingsOrNone() {
    // Static because the function returns a reference, which must still be valid after it ends.
    static const LuaGameUtils::Settings none;
    const LuaGameUtils::Settings* s = LuaGameUtils::Configured();
    return s ? *s : none;
}

// For functions that cannot work without the build's addresses. The caller passes its Lua name so
// that the script's error tells which function failed.
const LuaGameUtils::Settings& RequireSettings(const char* function) {
    const LuaGameUtils::Settings* s = LuaGameUtils::Configured();
    if (!s)
        throw kestrel::Error(std::string(function) + ": the build's addresses are not configured");
    return *s;
}

HostSession& Host() {
    return HostSession::Instance();
}

// Targets are told apart by address, not by id, so the session must point at one of the HostTarget
// constants; a copy with equal content would not match.
bool IsTarget(const HostTarget& target) {
    return Host().target == &target;
}

// The same comparison by address for the embedder. A host without one answers false for every
// embed, since null equals no object's address.
bool IsEmbed(const HostEmbed& embed) {
    return Host().embedder == &embed;
}

// Anything but a missing flag or a boolean false counts as set. So true, an empty text and the
// number 0 all switch the flag on.
bool FlagSet(const char* name) {
    const std::optional<Value> flag = kestrel::DeveloperData::Instance().read(name);
    return flag && !(flag->isBool() && !flag->asBool());
}

// The Android-only functions exist where the Android support does.
AndroidSupport& Android(const std::string& function) {
    // Returns a reference that callers capture in functions run by WaitFor, so the support object
    // has to outlive those waits.
    AndroidSupport* support = AndroidSupport::IsAvailable() ? AndroidSupport::Instance() : nullptr;
    if (!support)
        throw kestrel::Error(function + ": the Android support is not on this host");
    return *support;
}

// The host session's target, which the start-up took from the platform record, so that a
// start-up on the Android record serves these functions as the device does.
void RequireAndroid(const std::string& function) {
    // Tests the session's target, while Android() above tests whether the support object exists.
    // The two can differ, so an entry picks the one that matches what it uses.
    if (!IsTarget(HostTarget::AndroidApp))
        throw kestrel::Error(function + " is only available on Android");
}

// Accepts lower-case digits only: "0f" passes with length 2, "0F" does not. The length has to
// match exactly.
bool IsHex(const std::string& text, size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

template <class T>
std::shared_ptr<T> Self(LuaState& lua, const char* className, const char* typeName) {
    // Catches a method called without its object, such as a dot in place of the colon in a script,
    // and reports it under the short type name. The class name, in contrast, is the name the
    // metatable was registered under.
    if (lua.isNil(1))
        lua.errorInvalidSelf(typeName);
    return lua.toUserdataObjectAs<T>(1, className);
}

// Registers a type once per Lua context. Loading the module again in the same context finds the
// name and leaves the existing methods in place.
void RegisterType(kestrel::LuaContext& context, const std::string& name, const Record& methods) {
    if (!context.findTypeRecordByName(name))
        context.registerTypeMetatable(name, methods);
}

// These names serve both as the registration key and in the Self lookups, so the two uses have to
// stay identical.
constexpr const char* VR = "kestrel::VersionResponse";
constexpr const char* UI = "kestrel::UpdateInfo";

void RegisterTypes(kestrel::LuaContext& context) {
    using kestrel::UpdateInfo;
    using kestrel::VersionResponse;
    // As usual for Lua functions in C, the number each method returns is the count of results it
    // pushed.
    RegisterType(
        context, VR,
        Record{{"getOurVersion", LuaFunction::Make([](LuaState& l) {
                    l.pushString(Self<VersionResponse>(l, VR, "VersionResponse")->ourVersion());
                    return 1;
                })},
               {"getTheirVersion", LuaFunction::Make([](LuaState& l) {
                    l.pushString(Self<VersionResponse>(l, VR, "VersionResponse")->theirVersion());
                    return 1;
                })},
               {"shouldUpdate", LuaFunction::Make([](LuaState& l) {
                    l.pushBoolean(
                        Self<VersionResponse>(l, VR, "VersionResponse")->state().shouldUpdate());
                    return 1;
                })},
               {"mustUpdate", LuaFunction::Make([](LuaState& l) {
                    l.pushBoolean(
                        Self<VersionResponse>(l, VR, "VersionResponse")->state().mustUpdate());
                    return 1;
                })}});
    RegisterType(context, UI,
                 Record{{"getVersionCode", LuaFunction::Make([](LuaState& l) {
                             l.pushNumber(Self<UpdateInfo>(l, UI, "UpdateInfo")->versionCode);
                             return 1;
                         })},
                        {"getAvailability", LuaFunction::Make([](LuaState& l) {
                             l.pushString(Self<UpdateInfo>(l, UI, "UpdateInfo")->availability);
                             return 1;
                         })},
                        {"isFlexibleAllowed", LuaFunction::Make([](LuaState& l) {
                             l.pushBoolean(Self<UpdateInfo>(l, UI, "UpdateInfo")->allowedFlexible);
                             return 1;
                         })},
                        {"isImmediateAllowed", LuaFunction::Make([](LuaState& l) {
                             l.pushBoolean(Self<UpdateInfo>(l, UI, "UpdateInfo")->allowedImmediate);
                             return 1;
                         })}});
    // The presence of the Match3 type alone decides whether the theme types are registered, so it
    // has to be among those that Register adds.
    if (!context.findTypeRecordByName(LuaThemeTypes::Match3TypeName))
        LuaThemeTypes::Register(context);
}

// The function as a module entry; a C++ error inside becomes a Lua error with its text.
kestrel::LuaFunctionPtr Fn(std::function<int(LuaState&)> body) {
    // Only the two framework error types are caught. An entry that calls something throwing
    // another std::exception has to catch it itself, as SetLocale does for the page call.
    return LuaFunction::Make([body = std::move(body)](LuaState& l) -> int {
        std::string failure;
        try {
            return body(l);
        } catch (const kestrel::KestrelError& e) {
            // The filled template ("Unknown localization ja-JP"), not the bare code.
            failure = e.toString();
            // The code is cut off only where it starts the text. With code "E1", "E1: no such
            // file" becomes "no such file", while a text that mentions "E1: " further on stays
            // whole.
            const std::string prefix = e.code() + ": ";
            if (failure.rfind(prefix, 0) == 0)
                failure.erase(0, prefix.size());
        } catch (const kestrel::Error& e) {
            failure = e.what();
        }
        // Raised after the catch blocks have ended, so the exception object is already destroyed
        // when the Lua error leaves this function. The return after it only gives the lambda a
        // value on every path.
        l.error(failure);
        return 0;
    });
}

int PushBool(LuaState& lua, bool value) {
    lua.pushBoolean(value);
    return 1;
}

int PushText(LuaState& lua, const std::string& text) {
    lua.pushString(text);
    return 1;
}

// Replaces whatever the promise yields by a fixed value. Only a success handler is given, so a
// failure is not turned into that value.
PromisePtr Resolved(const PromisePtr& promise, Value value) {
    return promise->then([value](const Value&) { return value; });
}

// The legal page's address in the selected locale's language.
std::string WithLanguage(std::string link) {
    // Only the first marker is replaced: with the language "de", "docs/%LANG%/eula" becomes
    // "docs/de/eula". An address without the marker comes back unchanged.
    const std::string marker = "%LANG%";
    const std::string language =
        kestrel::EnvironmentConfig::LanguageOf(kestrel::TextManager::Instance().getLocaleID());
    if (size_t at = link.find(marker); at != std::string::npos)
        link.replace(at, marker.size(), language);
    return link;
}

std::string SystemLanguage() {
    return kestrel::platform::SystemInfo::Current().language;
}

}  // namespace

LuaGameUtils::Settings LuaGameUtils::Settings::FromEnvironment(
    const kestrel::EnvironmentConfig& environment) {
    Settings s;
    // A setting that is missing or not a text becomes an empty string, so the users of these
    // addresses test for empty instead of for absence.
    const auto text = [&](const char* name) {
        const Value v = environment.get(name);
        return v.isString() ? v.asString() : std::string();
    };
    s.telegramSupportUrl = text("TELEGRAM_SUPPORT_URL");
    s.telegramChannelUrl = text("TELEGRAM_CHANNEL_URL");
    s.vkGroupUrl = text("VK_GROUP_LINK");
    s.eulaUrl = text("EULA_URL");
    s.privacyUrl = text("PRIVACY_POLICY_URL");
    s.androidReleaseUrl = text("ANDROID_RELEASE_URL");
    s.valdruneVkUrl = text("VALDRUNE_VK_URL");
    s.valdruneVkMobileUrl = text("VALDRUNE_VK_MOBILE_URL");
    s.liveTextsBase = text("LIVE_TEXTS_BASE");
    s.couponSalt = text("COUPON_SALT");
    const Value digests = environment.get("COUPON_DIGESTS");
    if (digests.isRecord())
        for (const auto& [action, digest] : *digests.asRecord()) {
            // Outside developer builds the digest of the developer action never enters the
            // settings. Configure and CouponAction repeat the check, because a Settings object can
            // also be filled in without this function.
            if (action == "developer" && !kestrel::DeveloperData::DeveloperBuild)
                continue;
            // An entry that is not a text is skipped, which leaves its action without a matching
            // code; the other entries are still read.
            if (digest.isString())
                s.couponDigests[action] = digest.asString();
        }
    return s;
}

void LuaGameUtils::Configure(Settings settings) {
    // Applies to any settings passed in, whatever made them. Erasing a key that is not there does
    // nothing.
    if (!kestrel::DeveloperData::DeveloperBuild)
        settings.couponDigests.erase("developer");
    ConfiguredSettings() = std::move(settings);
}

// The pointer leads into the static optional and is null until Configure has run. A later
// Configure assigns over the same object, so a pointer kept across it sees the new values; callers
// here fetch it afresh at each call.
const LuaGameUtils::Settings* LuaGameUtils::Configured() {
    const std::optional<Settings>& s = ConfiguredSettings();
    return s ? &*s : nullptr;
}

// The update callback is not cleared here: after a reload the next module may have bound its
// own already, and this one's callback does nothing once its reference is gone.
LuaGameUtils::~LuaGameUtils() = default;

// Two reasons for a refusal: an id that Locale does not know, and a right-to-left locale. The
// direction is compared by address with the shared RTL constant.
bool LuaGameUtils::IsAllowedLocale(const std::string& id) {
    const kestrel::Locale* locale = kestrel::Locale::Find(id);
    return locale && &locale->direction() != &kestrel::TextDirection::RTL;
}

// Picks the start locale from three sources: the page's own answer, then the page parameter, then
// the system language. The answer counts only when the parameter was given; the system language is
// not looked at in that case.
std::string LuaGameUtils::PreferredLocale(const std::optional<std::string>& pageParameter,
                                          const std::optional<std::string>& pageAnswer,
                                          const std::string& systemLanguage) {
    if (pageParameter) {
        if (pageAnswer && !pageAnswer->empty())
            return *pageAnswer;
        // Returned as given, without a look at the known locales. SetLocale is the place where an
        // id is tested and replaced.
        return *pageParameter;
    }
    std::string language = systemLanguage;
    // Only the first underscore is changed, which is enough because only the start of the text is
    // compared below. "de_AT" becomes "de-AT" here and "de-at" after the lower-casing.
    if (size_t at = language.find('_'); at != std::string::npos)
        language[at] = '-';
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The first allowed locale whose language starts the text wins, so the order of Locales()
    // decides between several of the same language. For example "de-at" matches a locale with the
    // language "de" although the region differs.
    for (const kestrel::Locale& locale : kestrel::Locale::Locales()) {
        if (!IsAllowedLocale(locale.id()) || language.rfind(locale.language(), 0) != 0)
            continue;
        kestrel::Log.trace("locale", "From user locale $(locale) selected $(selected)",
                           Record{{"locale", language}, {"selected", locale.id()}});
        return locale.id();
    }
    kestrel::Log.trace("locale", "From user locale $(locale) selected default en-US locale",
                       Record{{"locale", language}});
    // Reached when no allowed locale matches, which includes an empty system language and systems
    // set to a right-to-left language.
    return "en-US";
}

std::string LuaGameUtils::VersionText(const HostSession& host) {
    std::string version = kestrel::BuildID::ID;
    // Without an embedder the text is the bare build id, and the markers for active workarounds
    // are left out too.
    if (!host.embedder)
        return version;
    if (kestrel::GpuWorkarounds::NeedIOS14Fix)
        version += "+I14DE";
    if (kestrel::Platform::UseExternalImageLoader)
        version += "+EL";
    // With a build id of "100", both markers on and an embedder with the id "x", the text reads
    // "100+I14DE+EL @ x".
    return version + " @ " + host.embedder->id;
}

std::optional<std::string> LuaGameUtils::CouponAction(const Settings& settings,
                                                      const std::string& code) {
    // A salt that is not exactly 32 lower-case hex digits turns coupons off altogether. That
    // covers a record without a salt, and it spares the key derivation.
    if (!IsHex(settings.couponSalt, 32))
        return std::nullopt;
    // The salt goes in as its 32 text characters, not as the 16 bytes they spell; digests made
    // from the decoded bytes would not match. PBKDF2 is slow by design, so the key is derived
    // once, before the loop, and not for each action.
    const std::string derived = kestrel::PBKDF2(kestrel::Utf16::FromUtf8(code),
                                                kestrel::Utf16::FromUtf8(settings.couponSalt),
                                                CouponIterations, CouponBytes)
                                    .deriveKey();
    // If two actions had the same digest, the one earlier in CouponActions would win. The
    // comparison is of whole strings, so the stored digests must be in the same text form that
    // deriveKey gives.
    for (const char* action : CouponActions) {
        if (std::string_view(action) == "developer" && !kestrel::DeveloperData::DeveloperBuild)
            continue;
        auto found = settings.couponDigests.find(action);
        if (found != settings.couponDigests.end() && found->second == derived)
            return std::string(action);
    }
    return std::nullopt;
}

// No value means there is nothing to promote on this host. HasValdrunePromo and NavigateToValdrune
// both ask here, so what the scripts offer and what opens follow one rule.
std::optional<std::string> LuaGameUtils::ValdrunePromoLink(const HostSession& host,
                                                           const Settings& settings) {
    // Comes first, so a game already running in the Valdrune skin does not promote it on any
    // portal.
    if (host.skin == &HostSkin::Valdrune)
        return std::nullopt;
    if (host.embedder == &HostEmbed::VK) {
        // The referrer "web" selects the mobile address; any other referrer, or none, selects the
        // plain one. An empty address counts as no promotion.
        const std::string& link = host.referrer && *host.referrer == "web"
                                      ? settings.valdruneVkMobileUrl
                                      : settings.valdruneVkUrl;
        if (link.empty())
            return std::nullopt;
        return link;
    }
    // On Yandex the link comes from the connection, so the settings play no part and the promotion
    // works without them.
    if (host.embedder == &HostEmbed::Yandex)
        return YandexConnection::Instance().getValdruneLink();
    return std::nullopt;
}

void LuaGameUtils::bindUpdateListener(std::shared_ptr<kestrel::LuaReference> ref) {
    // Only one listener is bound at a time. The previous reference is disposed before it is
    // replaced, so its function is released.
    if (updateListener_)
        updateListener_->dispose();
    updateListener_ = ref;
    // The module owns the reference and the checker's callback only watches it. With a strong
    // pointer the callback would keep a Lua function's reference alive after the module itself is
    // gone.
    std::weak_ptr<kestrel::LuaReference> weak = ref;
    kestrel::VersionChecker::OnUpdate(
        [weak](const std::shared_ptr<kestrel::VersionResponse>& response) {
            std::shared_ptr<kestrel::LuaReference> listener = weak.lock();
            // After a reload the state that held the function is gone; nothing is called.
            if (listener && listener->isValid())
                listener->invoke({Value(response)});
        });
}

int LuaGameUtils::load(LuaState& lua) {
    // The types are registered before the table exists, so the methods are there when an entry
    // first returns a version or update object.
    RegisterTypes(lua.getContext());
    // Lets the entries capture the context itself instead of this. BindUpdateListener is the one
    // entry that captures the module, so the module has to live as long as its table is callable.
    GemvaleContext& context = context_;

    Record table{
        // Host facts.
        {"GetEmbed", Fn([](LuaState& l) {
             const HostSession& h = Host();
             // The embedder's id comes first, then the target's, and an empty text stands for a
             // host with neither.
             return PushText(l, h.embedder ? h.embedder->id : h.target ? h.target->id : "");
         })},
        {"GetSkin", Fn([](LuaState& l) {
             return PushText(l, Host().skin ? Host().skin->id : HostSkin::Default.id);
         })},
        {"GetVersion", Fn([](LuaState& l) { return PushText(l, VersionText(Host())); })},
        // GetPageParameter(name): the page's (or the start's) parameter; nil when it was not
        // given as a text.
        {"GetPageParameter", Fn([](LuaState& l) {
             const std::optional<std::string> name = l.toString(1);
             const Value* value = name ? Host().parameters.find(*name) : nullptr;
             // A parameter that is present but not a text gives nil, just like a missing one, so
             // scripts cannot tell the two apart.
             if (value && value->isString())
                 return PushText(l, value->asString());
             l.pushNil();
             return 1;
         })},
        {"IsAndroid",
         Fn([](LuaState& l) { return PushBool(l, kestrel::Platform::Current().isAndroid()); })},
        {"IsPlugin",
         Fn([](LuaState& l) { return PushBool(l, kestrel::Platform::Current().isPlugin()); })},
        {"HasMouse",
         Fn([](LuaState& l) { return PushBool(l, !kestrel::Platform::Current().isMobile()); })},
        {"HasNotifications", Fn([](LuaState& l) {
             return PushBool(l, IsTarget(HostTarget::AndroidApp) || IsTarget(HostTarget::IOSApp) ||
                                    IsTarget(HostTarget::DesktopApp));
         })},
        {"HasSocialShare",
         Fn([](LuaState& l) { return PushBool(l, IsTarget(HostTarget::AndroidApp)); })},
        {"HasInstallAndroid", Fn([](LuaState& l) {
             // The portal list counts only on the web target; an Android or iOS application with
             // one of these embeds still answers false, while the desktop application answers true
             // whatever its embed.
             const bool portal = IsEmbed(HostEmbed::GameDistribution) ||
                                 IsEmbed(HostEmbed::CrazyGames) || IsEmbed(HostEmbed::Y8) ||
                                 IsEmbed(HostEmbed::VK) || IsEmbed(HostEmbed::OK);
             return PushBool(
                 l, IsTarget(HostTarget::DesktopApp) || (IsTarget(HostTarget::Web) && portal));
         })},
        {"ResolveInstallAndroidStage", Fn([](LuaState& l) { return PushText(l, "release"); })},
        {"HasRateUs", Fn([](LuaState& l) {
             // On Android the store decides, and the function returns at once, so the desktop and
             // web rule below does not apply there.
             if (IsTarget(HostTarget::AndroidApp))
                 return PushBool(l, IsEmbed(HostEmbed::GooglePlay));
             return PushBool(l, IsTarget(HostTarget::DesktopApp) ||
                                    (IsTarget(HostTarget::Web) && IsEmbed(HostEmbed::Yandex)));
         })},
        {"GetMatch3Theme", Fn([](LuaState& l) {
             LuaThemeTypes::Push(l, &Match3ThemeRegistry::Current());
             return 1;
         })},
        {"GetUITheme", Fn([](LuaState& l) {
             LuaThemeTypes::Push(l, &UIThemeRegistry::Current());
             return 1;
         })},
        {"GetConnections", Fn([&context](LuaState& l) {
             // Fetched at each call, because the context makes a new model with every Lua context.
             // The model and its current user can each be missing, and either case ends in the
             // same error.
             GameModel* model = context.gameModel();
             UserState* user = model ? model->currentUser() : nullptr;
             if (!user)
                 throw kestrel::Error("GetConnections: there is no current account");
             // An account without linked providers gives an empty list, not nil and not an error.
             kestrel::ValueArray list;
             for (const auto& provider : user->info.providers)
                 list.emplace_back(provider->write());
             l.push(Value(std::move(list)));
             return 1;
         })},
        // GetNickname(group, nativeLang): "text:" and a name drawn from the content's lists.
        {"GetNickname", Fn([&context](LuaState& l) {
             GameModel* model = context.gameModel();
             if (!model)
                 throw kestrel::Error("GetNickname: there is no game model");
             l.pushString(model->profileGenerator().resolveNickname(TextArg(l, 1), l.toBoolean(2)));
             return 1;
         })},

        // Locale and texts.
        {"GetPreferedLocale", Fn([](LuaState& l) {
             std::optional<std::string> answer;
             // The page is asked only when it also gave a locale parameter, since PreferredLocale
             // ignores the answer otherwise. An answer that is not a text counts as none.
             if (Host().locale)
                 if (kestrel::Platform::Current().isPlugin())
                     if (JSHost* page = JSHost::Instance()) {
                         const Value v = page->getLocale();
                         if (v.isString())
                             answer = v.asString();
                     }
             return PushText(l, PreferredLocale(Host().locale, answer, SystemLanguage()));
         })},
        {"SetLocale", Fn([](LuaState& l) {
             std::string id = TextArg(l, 1);
             // Unknown and right-to-left ids are replaced before anything uses them, so the text
             // manager and the page are both given the same, corrected id.
             if (!IsAllowedLocale(id)) {
                 kestrel::Log.warning("texts", "Reverting invalid locale $(locale) to en-US",
                                      Record{{"locale", id}});
                 id = "en-US";
             }
             kestrel::TextManager::Instance().select(id);
             // The locale is selected whether or not the page hears of it: a page without
             // the call (or no page at all, under node) only costs the page its own texts.
             if (JSHost* page = JSHost::Instance()) {
                 try {
                     page->setLocale(id);
                 } catch (const std::exception& e) {
                     kestrel::Log.warning("texts",
                                          "The page was not told the locale $(locale): $(err)",
                                          Record{{"locale", id}, {"err", std::string(e.what())}});
                 }
             }
             return 0;
         })},
        {"GetLocale", Fn([](LuaState& l) {
             return PushText(l, kestrel::TextManager::Instance().getLocaleID());
         })},
        {"IsAllowedLocale",
         Fn([](LuaState& l) { return PushBool(l, IsAllowedLocale(TextArg(l, 1))); })},
        {"CheckText", Fn([](LuaState& l) {
             return PushBool(l, kestrel::TextManager::Instance().hasText(TextArg(l, 1)));
         })},
        {"LoadLiveTextsSync", Fn([](LuaState& l) {
             // The promise made here is fulfilled with true whether the download works or not:
             // both handlers below return a value. A script that waits for it therefore goes on
             // with the texts it already has, and the reason is found only in the log.
             return WaitFor(l, "LoadLiveTextsSync", [] {
                 const std::optional<Value> key =
                     kestrel::DeveloperData::Instance().read("live-texts");
                 const Settings* s = Configured();
                 // The conditions are tested in order: a missing flag is reported before a missing
                 // address, and the download starts only with both. Rejecting here sends the two
                 // refusals through the same error log as a failed download.
                 PromisePtr load =
                     !key || !key->isString() || key->asString().empty()
                         ? kestrel::Promise::Reject(
                               Value(std::string("the developer flag 'live-texts' is not set")))
                     : !s || s->liveTextsBase.empty()
                         ? kestrel::Promise::Reject(
                               Value(std::string("this build has no live texts address")))
                         : kestrel::TextLiveDownloader::Download(key->asString(), s->liveTextsBase);
                 return load->then(
                     [](const Value& bytes) {
                         kestrel::Log.trace("texts", "Live-reloading texts");
                         // Anything but bytes is passed over, which leaves the current texts as
                         // they are.
                         if (bytes.isBytes())
                             kestrel::TextManager::Instance().parseCSV(*bytes.asBytes());
                         return Value(true);
                     },
                     [](const Value& err) {
                         kestrel::Log.error("texts", "Can't load live texts: $(err)",
                                            Record{{"err", err}});
                         return Value(true);
                     });
             });
         })},

        // Versions and updates.
        {"CheckUpdates", Fn([](LuaState& l) {
             // With the flag set the entry answers false at once, without starting a request or a
             // wait.
             if (FlagSet("no-server-save"))
                 return PushBool(l, false);
             // The script chooses the limit, in seconds like the feedback's. It is read here
             // because the function given to WaitFor gets no Lua state and can work only with
             // captured values.
             const double timeout = l.toNumber(1);
             return WaitFor(l, "CheckUpdates", [timeout] {
                 return kestrel::Promise::WithTimeout(
                     kestrel::VersionChecker::Instance().checkVersion(false), timeout);
             });
         })},
        {"BindUpdateListener", Fn([this](LuaState& l) {
             // Tested before a reference is taken, so a wrong argument fails with its actual type
             // in the message and the listener bound earlier stays in place.
             if (l.getTypeName(1) != "function")
                 throw kestrel::Error("BindUpdateListener: expected a function, got " +
                                      l.getTypeName(1));
             bindUpdateListener(l.toReference(1));
             return 0;
         })},
        {"DoUpdate", Fn([](LuaState&) {
             // A web build updates by having the page reload itself, so it fails without a page;
             // every other target leaves the update to the version checker.
             if (IsTarget(HostTarget::Web)) {
                 if (JSHost* page = JSHost::Instance())
                     page->reloadPageNewVersion();
                 else
                     throw kestrel::Error("DoUpdate: there is no page to reload");
             } else {
                 kestrel::VersionChecker::DoUpdate();
             }
             return 0;
         })},
        {"AndroidCheckForUpdate", Fn([](LuaState& l) {
             // Looked up before the wait begins, so a host without the support gets a plain error
             // from the call itself instead of a failed wait.
             AndroidSupport& android = Android("AndroidCheckForUpdate");
             return WaitFor(l, "AndroidCheckForUpdate",
                            [&android] { return android.checkForUpdate(); });
         })},
        {"AndroidRequestUpdate", Fn([](LuaState& l) {
             AndroidSupport& android = Android("AndroidRequestUpdate");
             // Captured by value below, because the promise may still need the text after this
             // function has returned.
             const std::string type = TextArg(l, 1);
             return WaitFor(l, "AndroidRequestUpdate",
                            [&android, type] { return android.requestUpdate(type); });
         })},
        {"AndroidGetUpdateStatus", Fn([](LuaState& l) {
             l.pushString(Android("AndroidGetUpdateStatus").getUpdateStatus());
             return 1;
         })},
        {"AndroidUpdateReload", Fn([](LuaState& l) {
             AndroidSupport& android = Android("AndroidUpdateReload");
             return WaitFor(l, "AndroidUpdateReload",
                            [&android] { return android.updateReload(); });
         })},
        {"FetchLuaHotfix", Fn([](LuaState& l) {
             if (l.getTypeName(1) != "function")
                 throw kestrel::Error("FetchLuaHotfix: expected a function, got " +
                                      l.getTypeName(1));
             // Does not wait: the call returns to the script at once and the outcome is left to
             // the function it passed.
             HotfixFetcher::FetchWithCallback(l.toReference(1));
             return 0;
         })},

        // Links and pages.
        {"OpenURL", Fn([](LuaState& l) {
             OpenURL(TextArg(l, 1));
             return 0;
         })},
        {"OpenSupport", Fn([](LuaState&) {
             OpenURL(kestrel::LocalizedText("link.support").value_or(""));
             return 0;
         })},
        {"TelegramSupport", Fn([](LuaState&) {
             OpenURL(RequireSettings("TelegramSupport").telegramSupportUrl);
             return 0;
         })},
        {"ShowTelegramChannel", Fn([](LuaState&) {
             OpenURL(RequireSettings("ShowTelegramChannel").telegramChannelUrl);
             return 0;
         })},
        {"OpenVKGroup", Fn([](LuaState&) {
             OpenURL(RequireSettings("OpenVKGroup").vkGroupUrl);
             return 0;
         })},
        {"ShowEULA", Fn([](LuaState&) {
             // The language is filled in at each call, so a locale chosen during the run applies
             // to the next opening.
             OpenURL(WithLanguage(RequireSettings("ShowEULA").eulaUrl), "eula");
             return 0;
         })},
        {"ShowPrivacyPolicy", Fn([](LuaState&) {
             OpenURL(WithLanguage(RequireSettings("ShowPrivacyPolicy").privacyUrl), "privacy");
             return 0;
         })},
        {"InstallAndroid", Fn([](LuaState&) {
             OpenURL(RequireSettings("InstallAndroid").androidReleaseUrl);
             return 0;
         })},
        {"HasValdrunePromo", Fn([](LuaState& l) {
             return PushBool(l, ValdrunePromoLink(Host(), SettingsOrNone()).has_value());
         })},
        {"NavigateToValdrune", Fn([](LuaState&) {
             // Without a link the call does nothing and raises no error, so scripts may call it
             // without asking HasValdrunePromo first.
             if (std::optional<std::string> link = ValdrunePromoLink(Host(), SettingsOrNone()))
                 OpenURL(*link);
             return 0;
         })},

        // Reviews, sharing, feedback, clipboard.
        {"CanRateUs", Fn([](LuaState& l) {
             return WaitFor(l, "CanRateUs", [] {
                 // Android and the unsupported hosts answer with promises that are already
                 // settled; only Yandex on the web has to be asked. The script waits in the same
                 // way for all three.
                 if (IsTarget(HostTarget::AndroidApp))
                     return kestrel::Promise::Resolve(Value(true));
                 if (IsTarget(HostTarget::Web) && IsEmbed(HostEmbed::Yandex))
                     return YandexConnection::Instance().canReview();
                 return kestrel::Promise::Resolve(Value(false));
             });
         })},
        {"OpenReviewPage", Fn([](LuaState&) {
             // An unsupported host only gets a warning in the log, so the script goes on as after
             // a real request.
             if (IsTarget(HostTarget::AndroidApp))
                 Android("OpenReviewPage").openReview(AndroidSupport::ApplicationID);
             else if (IsTarget(HostTarget::Web) && IsEmbed(HostEmbed::Yandex))
                 YandexConnection::Instance().openReview();
             else
                 kestrel::Log.warning("gameutils", "Review requested on an unsupported platform");
             return 0;
         })},
        {"SocialShare", Fn([&context](LuaState& l) {
             const std::string path = TextArg(l, 1);
             return WaitFor(l, "SocialShare", [&context, path] {
                 // Read when the sharing starts, not when the module is loaded, because resetVFS
                 // replaces the file system.
                 const auto& vfs = context.virtualFileSystem();
                 if (!vfs)
                     return kestrel::Promise::Reject(
                         Value(std::string("SocialShare: there is no file system")));
                 return Resolved(AndroidShare::ShareImage(*vfs, path), Value(true));
             });
         })},
        {"SendFeedback", Fn([&context](LuaState& l) {
             const std::string message = TextArg(l, 1);
             const std::string email = TextArg(l, 2);
             return WaitFor(l, "SendFeedback", [&context, message, email] {
                 // The limit keeps a script from waiting forever on a request that never settles.
                 // The two texts are copied into the function, while the context is held by
                 // reference.
                 return kestrel::Promise::WithTimeout(
                     Feedback::Instance().sendFeedback(context, message, email),
                     FeedbackTimeoutSeconds);
             });
         })},
        {"CopyToClipboard", Fn([](LuaState& l) {
             // Setting the text replaces whatever the clipboard held, in every format.
             kestrel::WindowResizer::SetClipboardText(TextArg(l, 1));
             return 0;
         })},

        // Other services.
        {"PreloadingReady", Fn([&context](LuaState&) {
             // Passes the end of the scripts' loading to the context, which calls whatever was set
             // with setOnPreload.
             context.onPreloadingReady();
             return 0;
         })},
        {"TryCorrectTime", Fn([](LuaState& l) {
             return WaitFor(l, "TryCorrectTime", [] {
                 // The script gets true once the correction is through, whatever value it yields.
                 return Resolved(kestrel::WorldTime::Instance().try_correct(), Value(true));
             });
         })},
        {"PokeNetwork", Fn([](LuaState&) {
             RetryWithNetwork::Notify();
             return 0;
         })},
        {"AllowOfflineCache", Fn([](LuaState&) {
             if (JSHost* page = JSHost::Instance())
                 page->allowOfflineCache();
             return 0;
         })},
        {"AndroidHasPrivacyOptions", Fn([](LuaState& l) -> int {
             RequireAndroid("AndroidHasPrivacyOptions");
             // The cast gives null both when there is no ads object and when it is of another
             // kind; either way the answer is false, not an error.
             AdMobMobile* admob = dynamic_cast<AdMobMobile*>(Host().admobAds.get());
             return PushBool(l, admob && admob->hasPrivacyOptions());
         })},
        {"AndroidShowPrivacyOptions", Fn([](LuaState& l) {
             RequireAndroid("AndroidShowPrivacyOptions");
             return WaitFor(l, "AndroidShowPrivacyOptions", [] {
                 AdMobMobile* admob = dynamic_cast<AdMobMobile*>(Host().admobAds.get());
                 // Unlike the query above, showing the form has no neutral answer, so a missing
                 // object becomes a failed promise that reaches the script through the wait.
                 if (!admob)
                     return kestrel::Promise::Reject(Value(std::string("not initialized")));
                 return admob->showPrivacyOptions();
             });
         })},
        {"OpenAdMobTestSuite", Fn([](LuaState&) -> int {
             // Logged before the platform check, so a refused attempt leaves a trace as well.
             kestrel::Log.trace("gameutils", "Open ads debug inspector");
             RequireAndroid("OpenAdMobTestSuite");
             // The inspector opened here is that of the Yandex network, whatever the entry's name
             // suggests; the AdMob object is not touched.
             YandexMobile* yandex = YandexMobile::Instance();
             if (!yandex)
                 throw kestrel::Error(
                     "OpenAdMobTestSuite: the Yandex network did not start on this device");
             yandex->openDebug();
             return 0;
         })},
        {"GetCouponAction", Fn([](LuaState& l) {
             const Settings* s = Configured();
             // A build without settings and a code that matches nothing give the script the same
             // result, so it cannot tell why a code was refused.
             std::optional<std::string> action = s ? CouponAction(*s, TextArg(l, 1)) : std::nullopt;
             l.pushString(action);
             return 1;
         })},
    };
    // The filled table is the module's single result; the functions in it keep reading the host
    // and the settings at the time they are called.
    lua.pushTable(table);
    return 1;
}

}  // namespace match3
