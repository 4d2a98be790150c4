/*
 * Hands each service client its settings, which the client's own FromEnvironment picks out of the
 * one environment record. Some clients are configured through their instance; others have a static
 * settings record that is assigned and read later.
 */
#include "match3/app/ServiceClients.h"

#include "app/EnvironmentConfig.h"
#include "match3/app/GemvaleContext.h"
#include "match3/debug/DebugServer.h"
#include "match3/model/user/UserProfileTranslator.h"
#include "match3/model/user/avatar/FacebookAvatarProvider.h"
#include "match3/model/user/avatar/UsercontentAvatarProvider.h"
#include "match3/model/user/avatar/UsercontentService.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/daily/DailyService.h"
#include "match3/service/inapp/InappService.h"
#include "match3/service/matchmaking/MatchMaking.h"
#include "match3/service/push/PushSettings.h"
#include "match3/service/replay/ReplaySubmit.h"
#include "match3/service/save/SaveService.h"
#include "match3/service/vk/VKSocialService.h"

namespace match3 {

// Must run before the first game model is made, because GemvaleContext::createLua passes the save
// settings on at that moment. Running it again replaces the records as a whole instead of merging
// them.
void ServiceClients::Configure(const kestrel::EnvironmentConfig& environment) {
    AuthService::Instance().configure(AuthService::Settings::FromEnvironment(environment));
    GemvaleContext::SaveSettings() = SaveService::Settings::FromEnvironment(environment);
    GemvaleContext::EditorHelpSettings() = EditorHelpLoader::Settings::FromEnvironment(environment);
    InappService::Instance().configure(InappService::Settings::FromEnvironment(environment));
    MatchMaking::Configured() = MatchMaking::Settings::FromEnvironment(environment);
    ReplaySubmit::Configured() = ReplaySubmit::Settings::FromEnvironment(environment);
    DailyService::Configured() = DailyService::Settings::FromEnvironment(environment);
    FacebookAvatarProvider::Configured() =
        FacebookAvatarProvider::Settings::FromEnvironment(environment);
    UsercontentAvatarProvider::Configured() =
        UsercontentAvatarProvider::Settings::FromEnvironment(environment);
    UsercontentService::Instance().configure(
        UsercontentService::Settings::FromEnvironment(environment));
    VKSocialService::Instance().configure(VKSocialService::Settings::FromEnvironment(environment));
    PushSettingsService::ConfigureAll(environment);
    DebugServer::Configure(environment);
    // The setting is read as a number and narrowed to one byte, so the record has to hold a value
    // from 0 to 255. It is assigned through a reference to the translator's static byte.
    UserProfileTranslator::ScrambleByte() =
        static_cast<uint8_t>(environment.get("BADWORDS_XOR").asNumber());
}

}  // namespace match3
