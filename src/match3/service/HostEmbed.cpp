/*
 * Defines the single object for each portal and store; a copy has the same id but another address,
 * so it would not match in comparisons by pointer.
 */
#include "match3/service/HostEmbed.h"

namespace match3 {

const HostEmbed HostEmbed::Facebook{"facebook"};
const HostEmbed HostEmbed::VK{"vk"};
const HostEmbed HostEmbed::OK{"ok"};
const HostEmbed HostEmbed::MY{"my"};
const HostEmbed HostEmbed::GameDistribution{"gamedistribution"};
const HostEmbed HostEmbed::Poki{"poki"};
const HostEmbed HostEmbed::Yandex{"yandex"};
const HostEmbed HostEmbed::CrazyGames{"crazygames"};
const HostEmbed HostEmbed::Y8{"y8"};
const HostEmbed HostEmbed::GamePush{"gamepush"};
const HostEmbed HostEmbed::External{"external"};
const HostEmbed HostEmbed::GooglePlay{"googleplay"};
// The id can differ from the member's name.
const HostEmbed HostEmbed::MIGetApps{"mi"};

}  // namespace match3
